// The program's start-up, event loop and end.
#include "ui/Shell.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <optional>

#include "logconv/InOutError.h"
#include "ui/Dialogs.h"
#include "ui/Unit1.h"

namespace ui {

namespace {

QString KindOf(const std::exception& failure) {
  if (dynamic_cast<const logconv::EInOutError*>(&failure)) return "EInOutError";
  if (dynamic_cast<const logconv::Exception*>(&failure)) return "Exception";
  return "std::exception";
}

// The last-resort report of a failure outside every handler.
void ReportStartupFailure(const std::exception& failure) {
  const auto* own = dynamic_cast<const logconv::Exception*>(&failure);
  const QString message = QString::fromLocal8Bit(own ? own->Message().c_str() : failure.what());
  Dialogs().ShowMessage(MessageKind::mkError, "Application Error",
                        QString("Exception %1 in Quillbeck.\n%2").arg(KindOf(failure), message));
}

}  // namespace

int RunApplication(int& argc, char** argv, const MainFormFactory& createMainForm) {
  std::optional<QApplication> ownQt;
  if (!QApplication::instance()) ownQt.emplace(argc, argv);
  QApplication::setWindowIcon(QIcon(":/MAINICON.png"));

  Application().SetTitle("Quillbeck");
  std::unique_ptr<TForm> mainForm;
  try {
    mainForm = createMainForm();
  } catch (const std::exception& failure) {
    ReportStartupFailure(failure);
    return 1;
  }
  mainForm->Widget()->setWindowIcon(QApplication::windowIcon());
  mainForm->Show();
  Application().Run();
  mainForm.reset();
  return 0;
}

int RunQuillbeck(int& argc, char** argv) {
  return RunApplication(argc, argv, [] { return std::make_unique<TForm1>(); });
}

}  // namespace ui
