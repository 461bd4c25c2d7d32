// The application object: title, icon, hint timing, the event loop and its end.
#pragma once

#include <QString>
#include <functional>

class QObject;

namespace ui {

using TObject = QObject;
// An event handler; it is given the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TApplication {
 public:
  const QString& Title() const { return title_; }
  void SetTitle(const QString& title) { title_ = title; }
  // How long a hint stays up once shown, in milliseconds.
  int HintDisplayTime() const { return hintDisplayTime_; }
  void SetHintDisplayTime(int milliseconds) { hintDisplayTime_ = milliseconds; }
  // Runs the event loop until the quit request is taken.
  void Run();
  bool Terminated() const { return terminated_; }

 private:
  friend void TerminateApplication();
  QString title_;
  int hintDisplayTime_ = 2500;
  bool terminated_ = false;
};

// The one application object of the process.
TApplication& Application();

// Posts the quit request and returns at once; the program ends when the loop takes it.
void TerminateApplication();

// Runs a handler under the failure guard: a failure that escapes it is reported by
// ReportFailure, and the program goes on.
void Dispatch(const TNotifyEvent& handler, TObject* sender);

}  // namespace ui
