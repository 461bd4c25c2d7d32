// The application object: title, hint timing, the event loop and its end, and the report of
// a failure that escapes an event handler.
#pragma once

#include <exception>
#include <functional>

#include "logconv/base/Text.h"

namespace ui {

class TControl;
// The control that raised an event.
using TObject = TControl;
// An event handler; it is given the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TApplication {
 public:
  // Readies the toolkit for the program, with the command line as the system gave it. Takes a
  // toolkit that is already running as it is. Throws logconv::Exception when the toolkit
  // cannot show a window at all (no display).
  void Initialize(int& argc, char** argv);
  // Releases what Initialize made, once the last window is gone.
  void Finalize();
  const logconv::Text& Title() const { return title_; }
  void SetTitle(const logconv::Text& title) { title_ = title; }
  // How long a hint stays up once shown, in milliseconds.
  int HintDisplayTime() const { return hintDisplayTime_; }
  void SetHintDisplayTime(int milliseconds) { hintDisplayTime_ = milliseconds; }
  // Runs the event loop until the request to end is taken.
  void Run();
  bool Terminated() const { return terminated_; }
  // Posts the request to end and returns at once; the loop takes it when it next can.
  void Terminate();
  // What the program answers when it ends: 0 unless told otherwise.
  int ExitCode() const { return exitCode_; }
  void SetExitCode(int code) { exitCode_ = code; }
  // Shows a failure that escaped an event handler, in a box captioned with the title.
  void ShowException(const std::exception& failure);

 private:
  logconv::Text title_;
  int hintDisplayTime_ = 2500;
  bool terminated_ = false;
  int exitCode_ = 0;
};

// The one application object of the process.
TApplication& Application();

// The same as Application().Terminate().
void TerminateApplication();

// Runs a handler under the failure guard: a failure that escapes it is shown by
// Application().ShowException, and the program goes on. Nothing escapes this call.
void Dispatch(const TNotifyEvent& handler, TObject* sender) noexcept;

}  // namespace ui
