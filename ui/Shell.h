// The program's start-up, event loop and end.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "logconv/files/FileSystem.h"
#include "ui/toolkit/Controls.h"

namespace ui {

using MainFormFactory = std::function<std::unique_ptr<TForm>()>;

// Readies the toolkit, titles the application "Quillbeck", creates the main window with
// createMainForm, shows it and runs the event loop until the program is asked to end. Answers
// the exit code: 0 after a normal end, 1 when the window could not be created (reported as
// "Application Error").
int RunApplication(int& argc, char** argv, const MainFormFactory& createMainForm);

// The program's own main window. A first argument (after the program's name) that is no
// option names the log to start with, chosen as Browse would choose it; anything else on the
// command line is ignored.
// The window works on files, which outlives it.
std::unique_ptr<TForm> CreateQuillbeckForm(logconv::FileSystem& files,
                                           const std::vector<logconv::Text>& arguments);

// RunApplication with the program's own main window.
int RunQuillbeck(int& argc, char** argv);

}  // namespace ui
