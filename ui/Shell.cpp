// The program's start-up, event loop and end, the same for every backend.
#include "ui/Shell.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "logconv/base/InOutError.h"
#include "logconv/files/host/HostFileSystem.h"
#include "logconv/system/HostText.h"
#include "ui/Unit1.h"
#include "ui/toolkit/Dialogs.h"

namespace ui {

namespace {

logconv::Text KindOf(const std::exception& failure) {
  if (dynamic_cast<const logconv::EInOutError*>(&failure)) return "EInOutError";
  if (dynamic_cast<const logconv::Exception*>(&failure)) return "Exception";
  return "std::exception";
}

// The last-resort report of a failure outside every handler.
void ReportStartupFailure(const std::exception& failure) {
  const auto* own = dynamic_cast<const logconv::Exception*>(&failure);
  const logconv::Text message = own ? own->Message() : failure.what();
  Dialogs().ShowMessage(MessageKind::mkError, "Application Error",
                        "Exception " + KindOf(failure) + " in Quillbeck.\n" + message);
}

}  // namespace

int RunApplication(int& argc, char** argv, const MainFormFactory& createMainForm) {
  try {
    Application().Initialize(argc, argv);
  } catch (const logconv::Exception& failure) {
    // Nothing can be shown: the terminal that started the program is told.
    std::cerr << "quillbeck: " << failure.Message() << "\n";
    return 1;
  }
  Application().SetTitle("Quillbeck");
  std::unique_ptr<TForm> mainForm;
  try {
    mainForm = createMainForm();
  } catch (const std::exception& failure) {
    ReportStartupFailure(failure);
    Application().Finalize();
    return 1;
  }
  mainForm->Show();
  Application().Run();
  mainForm.reset();
  Application().Finalize();
  return Application().ExitCode();
}

std::unique_ptr<TForm> CreateQuillbeckForm(logconv::FileSystem& files,
                                           const std::vector<logconv::Text>& arguments) {
  auto form = std::make_unique<TForm1>(files);
  if (!arguments.empty() && !arguments[0].empty() && arguments[0][0] != '-') {
    form->ChooseSource(arguments[0]);
  }
  return form;
}

namespace {
constexpr char kHelp[] =
    "usage: quillbeck [LOG]\n"
    "Opens the Quillbeck window, which rewrites the sent control group of every contact line\n"
    "of a Cabrillo log: a running serial number, or one fixed text. LOG is chosen at start as\n"
    "Browse would choose it.\n"
    "\n"
    "  -h, --help     this text\n"
    "  -V, --version  the version\n"
    "\n"
    "Exit code: 0 after the window was closed, 1 when it could not be shown.\n"
    "For many logs at once and for scripts: quillbeck-cli.\n";
}  // namespace

int RunQuillbeck(int& argc, char** argv) {
  // Asked for what the program is, it answers and opens no window.
  if (argc >= 2) {
    const std::string first = argv[1];
    if (first == "--help" || first == "-h") {
      std::cout << kHelp << std::flush;
      return std::cout ? 0 : 1;
    }
    if (first == "--version" || first == "-V") {
      std::cout << "quillbeck " QUILLBECK_VERSION "\n" << std::flush;
      return std::cout ? 0 : 1;
    }
  }
  // The window's disk, which outlives the window.
  const std::unique_ptr<logconv::FileSystem> disk = logconv::MakeHostFileSystem();
  // The toolkit takes its own options out of the command line first.
  return RunApplication(argc, argv, [&argc, argv, &disk] {
    return CreateQuillbeckForm(*disk, logconv::ProgramArguments(argc, argv));
  });
}

}  // namespace ui
