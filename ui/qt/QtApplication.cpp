// Qt backend: the application object's event loop. Only Qt code and the toolkit interface
// live in ui/qt/.
#include <QApplication>
#include <QIcon>
#include <QMetaObject>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "logconv/Exception.h"

#include "ui/toolkit/Application.h"

namespace ui {

namespace {
// Qt's application object when this program made it; Qt keeps argc and argv for its life.
std::optional<QApplication>& OwnQt() {
  static std::optional<QApplication> qt;
  return qt;
}
}  // namespace

namespace {
// Whether Qt has a screen to show windows on. Without one it would end the program with an
// abort; the program says so and ends as a program that cannot start does. A platform chosen
// on the command line or in QT_QPA_PLATFORM (offscreen, say) is Qt's to judge.
bool HasADisplay(int argc, char** argv) {
  const auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strncmp(argv[i], "-platform=", 10) == 0) {
      return true;
    }
  }
  return false;
}
}  // namespace

void TApplication::Initialize(int& argc, char** argv) {
#ifndef _WIN32
  if (!QApplication::instance() && !HasADisplay(argc, argv)) {
    throw logconv::Exception("cannot open the display");
  }
#endif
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
