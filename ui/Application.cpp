// The application object: title, icon, hint timing, the event loop and its end.
#include "ui/Application.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <stdexcept>

#include "ui/Messages.h"

namespace ui {

TApplication& Application() {
  static TApplication application;
  return application;
}

void TApplication::Run() {
  // A request posted before this call still counts: it is taken inside exec(), after the flag is
  // cleared.
  terminated_ = false;
  QCoreApplication::exec();
}

void TerminateApplication() {
  // Queued even when called from the loop's own thread, so a handler that asks for the end first
  // runs to its own end.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [] {
        Application().terminated_ = true;
        QCoreApplication::quit();
      },
      Qt::QueuedConnection);
}

void Dispatch(const TNotifyEvent& handler, TObject* sender) {
  if (!handler) return;
  try {
    handler(sender);
  } catch (const std::exception& failure) {
    ReportFailure(failure);
  } catch (...) {
    ReportFailure(std::runtime_error("Unknown failure"));
  }
}

}  // namespace ui
