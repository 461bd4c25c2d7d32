// The three ways the program speaks to the user.
#include "ui/Messages.h"

#include <QWidget>

#include "logconv/Exception.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"

namespace ui {

void ShowErrorDialog(const QString& text) {
  Dialogs().ShowMessage(MessageKind::mkError, "Error", text);
}

void ShowInformationBox(const QString& text, const QString& caption) {
  Dialogs().ShowMessage(MessageKind::mkInformation, caption, text);
}

std::string FailureReportText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

void ReportFailure(const std::exception& failure) {
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  const auto* own = dynamic_cast<const logconv::Exception*>(&failure);
  const std::string message = own ? own->Message() : failure.what();
  // The core's messages are bytes in the system's 8-bit encoding.
  Dialogs().ShowMessage(MessageKind::mkError, Application().Title(),
                        QString::fromLocal8Bit(FailureReportText(message)));
}

}  // namespace ui
