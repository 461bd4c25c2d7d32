// The parts of the application object that every backend shares: the failure guard and the
// failure report.
#include "ui/toolkit/Application.h"

#include "display/ReportText.h"
#include "logconv/base/Exception.h"
#include "ui/toolkit/Dialogs.h"

namespace ui {

TApplication& Application() {
  static TApplication application;
  return application;
}

void TerminateApplication() {
  Application().Terminate();
}

void TApplication::ShowException(const std::exception& failure) {
  const auto* own = dynamic_cast<const logconv::Exception*>(&failure);
  const std::string message = own ? own->Message() : failure.what();
  Dialogs().ShowMessage(MessageKind::mkError, Title(), display::FailureReportText(message));
}

void Dispatch(const TNotifyEvent& handler, TObject* sender) noexcept {
  if (!handler) return;
  try {
    try {
      handler(sender);
    } catch (const std::exception& failure) {
      Application().ShowException(failure);
    } catch (...) {
      Application().ShowException(logconv::Exception("Unknown failure"));
    }
  } catch (...) {
    // The report itself failed (no memory for a box, say); the program goes on without it.
  }
}

}  // namespace ui
