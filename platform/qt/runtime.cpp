// The forms runtime's start on Qt: the application, the start-up form and
// Qt's event loop.
#include <QApplication>
#include <QByteArray>
#include <QScreen>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/qt/form_window.h"

namespace jadwal::platform {

namespace {

// Qt draws only on a true-colour screen: on one of 16 bits (15 with one
// unused) or more. On 8 bits its window stays black and it later crashes.
constexpr int fewestColourBits = 15;

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::string(name) + " is not set";
  return std::string(name) + " is \"" + value + "\"";
}

// What the user set that decides where Qt looks for a screen.
std::string displaysNamed() {
  std::string named = variable("DISPLAY") + ", " + variable("WAYLAND_DISPLAY");
  if (std::getenv("QT_QPA_PLATFORM"))
    named += ", " + variable("QT_QPA_PLATFORM");
  return named;
}

[[noreturn]] void refuse(const std::string& reason) {
  std::fprintf(stderr, "jadwal: %s.\n", reason.c_str());
  qt::endProcess(failureExitCode);
}

// Qt picks its platform itself (X, Wayland, or the list the user gave);
// where none starts it aborts with several lines and advice to reinstall.
// While the application is made, that failure becomes one line and exit
// code 1, and Qt's other messages wait: on success they are passed on as
// Qt would have given them, on failure they would only repeat the line.
class StartMessages {
 public:
  StartMessages() : previous_(qInstallMessageHandler(&StartMessages::take)) {
    current_ = this;
  }
  ~StartMessages() { release(); }
  StartMessages(const StartMessages&) = delete;
  StartMessages& operator=(const StartMessages&) = delete;

  // Hands the held messages on, and every later one goes straight to Qt.
  void release() {
    {
      const std::lock_guard lock(mutex_);
      if (current_ != this) return;
      current_ = nullptr;
    }
    qInstallMessageHandler(previous_);
    for (const Held& message : held_) {
      const QMessageLogContext context(nullptr, 0, nullptr,
                                       message.category.constData());
      if (previous_) previous_(message.type, context, message.text);
    }
    held_.clear();
  }

 private:
  struct Held {
    QtMsgType type;
    QByteArray category;
    QString text;
  };

  static void take(QtMsgType type, const QMessageLogContext& context,
                   const QString& text) {
    if (type == QtFatalMsg)
      refuse("no display could be opened (" + displaysNamed() + ")");
    // Qt's X connection has a thread of its own, which may report too.
    const std::lock_guard lock(mutex_);
    if (current_)
      current_->held_.push_back({type, QByteArray(context.category), text});
  }

  // The platform's message handler is one plain function.
  static inline std::mutex mutex_;
  static inline StartMessages* current_ = nullptr;
  QtMessageHandler previous_;
  std::vector<Held> held_;
};

// The name the user knows the screen by.
std::string screenName(const QScreen& screen) {
  const QString platform = QGuiApplication::platformName();
  const char* display = platform == QStringLiteral("xcb") ? "DISPLAY"
                        : platform == QStringLiteral("wayland")
                            ? "WAYLAND_DISPLAY"
                            : nullptr;
  if (const char* name = display ? std::getenv(display) : nullptr)
    return "screen of display \"" + std::string(name) + "\"";
  return "screen \"" + screen.name().toStdString() + "\"";
}

}  // namespace

void start(const Project& project, SurfaceLayer* layer) {
  // The program takes no command line: Qt is given the program's name alone.
  char programName[] = "jadwal";
  char* argv[] = {programName, nullptr};
  int argc = 1;
  int exitCode = 0;
  {
    StartMessages startMessages;
    QApplication application(argc, argv);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) refuse("no screen was found (" + displaysNamed() + ")");
    if (screen->depth() < fewestColourBits)
      refuse("the " + screenName(*screen) + " shows " +
             std::to_string(screen->depth()) +
             "-bit colour, and jadwal needs a true-colour screen of 16 bits "
             "or more");
    startMessages.release();
    // Desktops match the window to jadwal.desktop, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("jadwal"));
    qt::FormWindow window;
    exitCode = runProject(project, window, layer);
  }
  std::exit(exitCode);
}

}  // namespace jadwal::platform
