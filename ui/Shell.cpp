// The program's start-up, event loop and end, the same for every backend.
#include "ui/Shell.h"

#include <vector>

#include "logconv/HostText.h"
#include "logconv/InOutError.h"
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
  Application().Initialize(argc, argv);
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
  return 0;
}

std::unique_ptr<TForm> CreateQuillbeckForm(const std::vector<logconv::Text>& arguments) {
  auto form = std::make_unique<TForm1>();
  if (!arguments.empty() && !arguments[0].empty() && arguments[0][0] != '-') {
    form->ChooseSource(arguments[0]);
  }
  return form;
}

int RunQuillbeck(int& argc, char** argv) {
  // The toolkit takes its own options out of the command line first.
  return RunApplication(argc, argv, [&argc, argv] {
    return CreateQuillbeckForm(logconv::ProgramArguments(argc, argv));
  });
}

}  // namespace ui
