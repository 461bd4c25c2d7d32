// Qt backend, for its own files and its tests only: what it keeps of a control, and the
// conversions between the window's 8-bit text and Qt's.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "logconv/base/Text.h"
#include "ui/toolkit/Controls.h"

namespace ui {

struct NativeControl {
  // Owned by the control; Qt may have deleted it already with its parent, which QPointer sees.
  QPointer<QWidget> widget;
};

inline QWidget* WidgetOf(const TControl& control) {
  return control.Native().widget.data();
}

// The window's text is in the form the program's paths have: UTF-8 on Windows, the locale's
// 8-bit encoding elsewhere, which is also how Qt names files there.
inline QString ToQt(const logconv::Text& text) {
#ifdef _WIN32
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
#else
  return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
#endif
}

inline logconv::Text FromQt(const QString& text) {
#ifdef _WIN32
  return text.toUtf8().toStdString();
#else
  return text.toLocal8Bit().toStdString();
#endif
}

// A file's name, byte for byte as the system has it where names are bytes.
inline QString PathToQt(const logconv::Text& path) {
#ifdef _WIN32
  return ToQt(path);
#else
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
#endif
}

inline logconv::Text PathFromQt(const QString& path) {
#ifdef _WIN32
  return FromQt(path);
#else
  return QFile::encodeName(path).toStdString();
#endif
}

}  // namespace ui
