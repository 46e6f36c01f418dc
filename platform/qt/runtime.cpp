// The forms runtime's start on Qt: the application, the start-up form and
// Qt's event loop.
#include "platform/runtime.h"

#include <QApplication>
#include <cstdlib>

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
    qt::FormWindow window(project);
    window.show();
    // Returns once the only window has been closed through its frame.
    exitCode = application.exec();
  }
  std::exit(exitCode);
}

}  // namespace jadwal::platform
