// The floor for the Linux build: jadwal's window written straight on Qt
// Widgets, with no description or runtime layer in between. Same controls,
// captions, geometry, fonts, colours, picture and icon (the same qrc), texts
// and exit question. Whatever jadwal costs above this program is the price
// of its own layers.
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <limits>

namespace {

// The product is taken in 64 bits so that it cannot overflow, and adding half the divisor (720 of
// 1440 twips per inch) rounds to the nearest pixel. At 96 dpi, 1095 twips give 105120, then 105840
// / 1440 = 73.
int pixels(int twips, int dpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  return static_cast<int>(scaled >= 0 ? (scaled + 720) / 1440
                                      : -((-scaled + 720) / 1440));
}

// The edges are rounded, not the size, so rectangles that share an edge in twips share it in
// pixels too. At 96 dpi a left of 2160 and a width of 1095 give edges 144 and 217, hence a width
// of 73.
QRect pixelRect(int left, int top, int width, int height, int dpi) {
  const int x = pixels(left, dpi);
  const int y = pixels(top, dpi);
  return {x, y, pixels(left + width, dpi) - x, pixels(top + height, dpi) - y};
}

// The faces jadwal asks for: MS Sans Serif where it exists, else the
// nearest ones Debian has.
QFont boldFont(int centipoints, int dpi) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"),
                    QStringLiteral("Liberation Sans"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // Hundredths of a point become pixels, rounded to nearest: 7200 is 100 times the 72 points in an
  // inch. At 96 dpi, 825 gives 82800 / 7200 = 11 and 975 gives 13.
  font.setPixelSize((centipoints * dpi + 3600) / 7200);
  font.setWeight(QFont::Bold);
  return font;
}

struct Button {
  const char* caption;
  int left, top, width, height;  // twips
  const char* text;              // nullptr: the exit button
};

// Back to front; each "Jam ke 2" button comes after its day's button, which
// it overlaps by one pixel.
constexpr auto dayButtons = std::to_array<Button>({
    {"&SENIN", 2160, 1080, 1095, 495,
     "10:45-13:45 > SISTEM INFORMASI MANAJEMEN > WYL > R-201"},
    {"Jam ke 2", 3240, 1200, 855, 375,
     "13:45-16:00 > STATISTIKA DESKRIPTIF  > FKB > R-201"},
    {"&SELASA", 2160, 1680, 1095, 495,
     "07:45-10:00 > TEKNIK PEMROGRAMAN > GEV > R-201"},
    {"&RABU", 2160, 2280, 1095, 495,
     "10:00-12:15 > SISTEM OPERASI  > LPW > R-201"},
    {"Jam ke 2", 3240, 2400, 855, 375,
     "13:00-15:15 > INTERAKSI MANUSIA KOMPUTER > MDF > R-201"},
    {"&KAMIS", 4920, 1080, 1095, 495,
     "12:15-15:15 > PEMROGRAMAN VISUAL I > BZK > R-306"},
    {"&JUM'AT", 4920, 1680, 1095, 495,
     "Hari JUM'AT gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {"&SABTU", 4920, 2280, 1095, 495,
     "Hari SABTU gak ada jam kuliah, Silahkan Istirahat di rumah.."},
    {"&MINGGU", 4920, 2880, 1095, 375,
     "TERSERAH Anda mau ke mana,,,namanya juga hari Libur "},
});

// The constructor builds all the children, which Qt owns through their parent; after that the
// window only reacts to clicks and paint events. Siblings stack in order of creation, so the order
// of dayButtons decides which button lies in front, while the Tab order is chained separately.
class FloorWindow : public QWidget {
 public:
  // dpi_ has to be set before the body runs, because makeButton reads it. The pixmap member needs
  // a living QApplication.
  explicit FloorWindow(int dpi)
      : dpi_(dpi), picture_(QStringLiteral(":/background.jpg")) {
    setWindowTitle(
        QStringLiteral("Trinsevo Semester 3 kelas 12.3A.31  by Belgorin"));
    setWindowIcon(QIcon(QStringLiteral(":/jadwal.png")));
    resize(pixels(6555, dpi), pixels(4995, dpi));
    const QFont body = boldFont(825, dpi);

    auto* heading = new QLabel(
        QStringLiteral("JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3"), this);
    heading->setGeometry(pixelRect(360, 240, 6015, 495, dpi));
    heading->setFont(boldFont(975, dpi));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette redText = heading->palette();
    redText.setColor(QPalette::WindowText, Qt::red);
    heading->setPalette(redText);

    auto* label = new QLabel(QStringLiteral("Silahkan Pilih Hari"), this);
    label->setGeometry(pixelRect(240, 960, 1695, 375, dpi));
    label->setFont(body);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // The pointers are kept by table index because the tab order below picks the buttons out by
    // position.
    std::array<QPushButton*, dayButtons.size()> days{};
    for (std::size_t i = 0; i < dayButtons.size(); ++i) {
      const Button& button = dayButtons[i];
      days[i] = makeButton(button, body);
      // The lambda holds its own copy of the text, since it outlives this loop pass. It reads
      // result_ through this at click time, so the box may be created after the buttons.
      const QString text = QString::fromLatin1(button.text);
      connect(days[i], &QPushButton::clicked, this,
              [this, text] { result_->setText(text); });
    }

    result_ = new QLineEdit(this);
    result_->setGeometry(pixelRect(240, 3360, 5775, 975, dpi));
    result_->setFont(body);
    // Lifts QLineEdit's default cap of 32767 characters.
    result_->setMaxLength(std::numeric_limits<int>::max());
    // A copy of the widget's own palette is changed in one role and set back, so the other colours
    // stay. A line edit draws its text with Text, a label with WindowText.
    QPalette redEdit = result_->palette();
    redEdit.setColor(QPalette::Text, Qt::red);
    result_->setPalette(redEdit);

    QPushButton* exit =
        makeButton({"&KELUAR", 5280, 4560, 1095, 375, nullptr}, body);
    // _Exit ends the process at once, with no destructors run and no return from exec(). Any other
    // answer leaves the window as it was.
    connect(exit, &QPushButton::clicked, this, [this] {
      if (QMessageBox::question(this, QStringLiteral("informasi"),
                                QStringLiteral("Anda yakin akan keluar ? "),
                                QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Ok) == QMessageBox::Ok)
        std::_Exit(0);
    });

    // senin selasa rabu kamis jumat sabtu txthasil keluar senin2 rabu2 minggu
    const auto tabOrder = std::to_array<QWidget*>(
        {days[0], days[2], days[3], days[5], days[6], days[7], result_, exit,
         days[1], days[4], days[8]});
    // Each call links one neighbouring pair, so 11 widgets take 10 calls, made from front to back
    // to form a single chain.
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i)
      setTabOrder(tabOrder[i], tabOrder[i + 1]);
    days[0]->setFocus();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Blue goes down first and shows wherever the picture does not reach. At 96 dpi the picture
    // starts at x = -8, which cuts off its first 8 columns.
    painter.fillRect(rect(), QColor(0, 0, 255));
    painter.drawPixmap(pixels(-120, dpi_), 0, picture_);
  }

 private:
  QPushButton* makeButton(const Button& button, const QFont& font) {
    auto* push = new QPushButton(QString::fromLatin1(button.caption), this);
    push->setGeometry(
        pixelRect(button.left, button.top, button.width, button.height, dpi_));
    push->setFont(font);
    push->setAutoDefault(true);  // Enter presses the focused button
    return push;
  }

  int dpi_;
  QPixmap picture_;
  QLineEdit* result_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  // Adding 0.5 before the cast rounds a fractional dpi to the nearest whole number: 95.8 becomes
  // 96.
  const int dpi = static_cast<int>(
      application.primaryScreen()->logicalDotsPerInchY() + 0.5);
  FloorWindow window(dpi);
  window.show();
  return application.exec();
}
