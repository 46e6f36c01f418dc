// Offers a long text by drag and drop, as another program's window does (on
// X through XDND): a window titled "jadwal drag source" whose press starts a
// drag of the given number of characters. Prints how the drag ended,
// "copied" or "not dropped", and runs on until ended: on X the target asks
// for the text after the drop, while the drag is over for the source.
//
//   jadwal_drag_source CHARACTERS
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

class DragSource final : public QWidget {
 public:
  explicit DragSource(qsizetype characters)
      : text_(characters, QLatin1Char('x')) {
    setWindowTitle(QStringLiteral("jadwal drag source"));
    resize(160, 120);
  }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    auto* drag = new QDrag(this);
    auto* offered = new QMimeData;
    offered->setText(text_);
    drag->setMimeData(offered);
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    std::printf("%s\n", done == Qt::CopyAction ? "copied" : "not dropped");
    std::fflush(stdout);
  }

 private:
  QString text_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const long long characters = argc > 1 ? std::atoll(argv[1]) : 0;
  if (characters <= 0) {
    std::fprintf(stderr, "usage: jadwal_drag_source CHARACTERS\n");
    return 2;
  }
  DragSource source(static_cast<qsizetype>(characters));
  source.show();
  return QApplication::exec();
}
