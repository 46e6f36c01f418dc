#include "platform/runtime.h"

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "platform/qt/form_window.h"

namespace jadwal::platform {

void start(const Project& project) {
  // The program takes no command line: Qt is given the program's name alone.
  char programName[] = "jadwal";
  char* argv[] = {programName, nullptr};
  int argc = 1;
  int exitCode = 0;
  {
    QApplication application(argc, argv);
    // Desktops match the window to jadwal.desktop, and so to its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("jadwal"));
    std::unique_ptr<qt::FormWindow> window;
    try {
      window = std::make_unique<qt::FormWindow>(project);
    } catch (const RuntimeError& error) {
      qt::reportUnhandledError(nullptr, error);
      qt::endProcess(failureExitCode);
    }
    window->show();
    // Returns once the only window has been closed through its frame.
    exitCode = application.exec();
  }
  std::exit(exitCode);
}

}  // namespace jadwal::platform
