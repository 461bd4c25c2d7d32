// The program's start-up, event loop and end.
#pragma once

#include <functional>
#include <memory>

#include "ui/Controls.h"

namespace ui {

using MainFormFactory = std::function<std::unique_ptr<TForm>()>;

// Titles the application "Quillbeck", creates the main window with createMainForm, shows it
// and runs the event loop until the program is asked to end. Answers the exit code: 0 after a
// normal end, 1 when the window could not be created (reported as "Application Error").
// Uses the running QApplication, or creates one from argc and argv.
int RunApplication(int& argc, char** argv, const MainFormFactory& createMainForm);

// The same with the program's own main window.
int RunQuillbeck(int& argc, char** argv);

}  // namespace ui
