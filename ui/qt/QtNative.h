// What the Qt backend keeps of a control, and the conversions between the window's 8-bit text
// and Qt's. For the backend's own files and its tests only.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "logconv/Text.h"
#include "ui/toolkit/Controls.h"

namespace ui {

struct NativeControl {
  // Owned by the control; Qt may have deleted it already with its parent, which QPointer sees.
  QPointer<QWidget> widget;
};

inline QWidget* WidgetOf(const TControl& control) {
  return control.Native().widget.data();
}

// The window's text is in the locale's 8-bit encoding, which is also how Qt names files here.
inline QString ToQt(const logconv::Text& text) {
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

inline logconv::Text FromQt(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

}  // namespace ui
