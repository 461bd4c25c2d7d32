// Qt backend: the application object's event loop. Only Qt code and the toolkit interface
// live in ui/qt/.
#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <optional>

#include "ui/toolkit/Application.h"

namespace ui {

namespace {
// Qt's application object when this program made it; Qt keeps argc and argv for its life.
std::optional<QApplication>& OwnQt() {
  static std::optional<QApplication> qt;
  return qt;
}
}  // namespace

void TApplication::Initialize(int& argc, char** argv) {
  if (!QApplication::instance()) OwnQt().emplace(argc, argv);
  QApplication::setWindowIcon(QIcon(":/MAINICON.png"));
}

// Qt must end before the program's static objects do.
void TApplication::Finalize() {
  OwnQt().reset();
}

void TApplication::Run() {
  terminated_ = false;
  QApplication::exec();
}

void TApplication::Terminate() {
  QMetaObject::invokeMethod(
      QApplication::instance(),
      [this] {
        terminated_ = true;
        QApplication::quit();
      },
      Qt::QueuedConnection);
}

}  // namespace ui
