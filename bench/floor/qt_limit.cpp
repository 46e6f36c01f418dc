// The least a Qt Widgets program can show: one empty top-level window with
// jadwal's caption and client size, and nothing else. The benchmark
// measures it as the toolkit's own limit.
#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const qreal dpi = application.primaryScreen()->logicalDotsPerInchY();
  QWidget window;
  window.setWindowTitle(
      QStringLiteral("Trinsevo Semester 3 kelas 12.3A.31  by Belgorin"));
  window.resize(qRound(6555 * dpi / 1440), qRound(4995 * dpi / 1440));
  window.show();
  return application.exec();
}
