// Linked into a benchmark-only copy of a Qt program (jadwal or its floor):
// the process ends right after its first top-level window has been painted
// and flushed, so that an instruction count covers exactly the start-up.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class FirstPaintExit : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !armed_) {
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && widget->isWindow()) {
        armed_ = true;
        // The children are painted and the backing store flushed in the same
        // repaint pass; a zero timer runs once that pass has returned.
        QTimer::singleShot(0, [] { std::_Exit(0); });
      }
    }
    return false;
  }

 private:
  bool armed_ = false;
};

void installFirstPaintExit() {
  auto* application = QCoreApplication::instance();
  application->installEventFilter(new FirstPaintExit(application));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstPaintExit)
