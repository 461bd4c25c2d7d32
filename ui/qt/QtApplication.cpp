// Qt backend: the application object's event loop. Only Qt code and the toolkit interface
// live in ui/qt/.
#include <QApplication>
#include <QByteArray>
#include <QIcon>
#include <QMetaObject>
#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "logconv/base/Exception.h"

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

namespace {
// While Qt starts: what it says, kept back until it is known whether it could start at all.
struct SaidByQt {
  QtMsgType type;
  QByteArray category;
  QString message;
};
struct StartingQt {
  QtMessageHandler before = nullptr;
  std::vector<SaidByQt> said;
};
StartingQt* starting = nullptr;

// A display that Qt cannot reach (DISPLAY naming a server that is not running, a platform
// that is not there) makes Qt end the program with an abort. The program says instead that it
// cannot open the display, with Qt's first words on why, and ends as a program that cannot
// start does: there is nothing yet to clean up.
void WhileQtStarts(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type != QtFatalMsg) {
    starting->said.push_back({type, QByteArray(context.category), message});
    return;
  }
  const QString& why = starting->said.empty() ? message : starting->said.front().message;
  std::fprintf(stderr, "quillbeck: cannot open the display (%s)\n", why.toLocal8Bit().constData());
  std::fflush(stderr);
  std::_Exit(1);
}

void StartQt(int& argc, char** argv) {
  StartingQt state;
  starting = &state;
  state.before = qInstallMessageHandler(WhileQtStarts);
  OwnQt().emplace(argc, argv);
  qInstallMessageHandler(state.before);
  starting = nullptr;
  // Qt started: what it said on the way is said as it would have been. (Qt hands back its
  // own handler when none was installed, so there always is one.)
  for (const SaidByQt& said : state.said) {
    const QMessageLogContext context(nullptr, 0, nullptr, said.category.constData());
    state.before(said.type, context, said.message);
  }
}
}  // namespace

void TApplication::Initialize(int& argc, char** argv) {
#ifndef _WIN32
  if (!QApplication::instance() && !HasADisplay(argc, argv)) {
    throw logconv::Exception("cannot open the display");
  }
#endif
  if (!QApplication::instance()) StartQt(argc, argv);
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
