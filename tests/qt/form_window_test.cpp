// Form1 as the Qt backend builds it, checked from inside on the offscreen
// platform. Run once at each QT_SCALE_FACTOR: logical geometry must not
// change, device pixels must follow the scale.
#include "platform/qt/form_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "platform/layout.h"
#include "window/handlers.h"
#include "window/project.h"

using jadwal::platform::Status;
using jadwal::platform::qt::FormWindow;

namespace {

// The cycle of Tab from the focus at start, as the description gives it.
QStringList describedTabCycle() {
  // Control names arrive as a pointer and a length, so both are passed on and no terminating zero
  // is relied on.
  QStringList names;
  for (const auto* control : jadwal::platform::tabCycle(jadwal::window::Form1))
    names << QString::fromLatin1(control->name.data(),
                                 static_cast<qsizetype>(control->name.size()));
  return names;
}
// This is filled during static initialization, before main has made a QApplication, so the
// function behind it must keep to plain data and strings and touch no widget.
const QStringList tabCycle = describedTabCycle();

// The result of findEntry is dereferenced unchecked, so pass only the name of a button that has an
// entry. The QStringView merely wraps the entry's characters; toString makes the copy that is
// returned.
QString entryText(const char* button) {
  const std::u16string_view text = jadwal::window::findEntry(button)->text;
  return QStringView(text.data(), static_cast<qsizetype>(text.size()))
      .toString();
}

// Compares channel by channel with the limit included, and ignores alpha. With a tolerance of 12,
// reds of 100 and 112 match while 100 and 113 do not, however close green and blue are.
bool near(QRgb a, QRgb b, int tolerance) {
  return qAbs(qRed(a) - qRed(b)) <= tolerance &&
         qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
         qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The limits leave room for letter edges blended with what lies behind them: (200, 60, 60) still
// counts as red, while (160, 0, 0) does not because the comparison is strict.
bool isRed(QRgb pixel) {
  return qRed(pixel) > 160 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

using Answer = std::function<void(QMessageBox&)>;

// Answers the next message box once it is up and active, noting first what
// it shows. Stops looking when it goes out of scope.
class BoxAnswerer : public QObject {
 public:
  // Polling starts at construction, so build the answerer before the call that opens the box: that
  // call may not return until the box is answered, and the timer then fires from the box's own
  // event loop.
  explicit BoxAnswerer(Answer answer) : answer_(std::move(answer)) { poll(); }

  // Stays false when no box came up; the fields below then still hold their defaults and say
  // nothing about a box.
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
  Qt::WindowModality modality = Qt::NonModal;
  // Kept for comparing addresses; the answerer does not own this widget.
  QWidget* parent = nullptr;

 private:
  // Looks once per pass of the event loop and arms itself again until a box qualifies, so waiting
  // blocks nothing. After an answer it is not armed again: one answerer serves one box.
  void poll() {
    // Passing this as the context object makes Qt drop a pending call when the answerer is
    // destroyed; without it the lambda would run on a dead object.
    QTimer::singleShot(0, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // Being modal is not enough: some answers send keys, so the box must also be the active
      // window before it is answered.
      if (!box || !box->isActiveWindow()) return poll();
      shown = true;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      defaultButton = box->standardButton(box->defaultButton());
      modality = box->windowModality();
      parent = box->parentWidget();
      // The answer comes last because it closes the box, after which its properties may no longer
      // be there to read.
      answer_(*box);
    });
  }

  Answer answer_;
};

}  // namespace

// Lets QTest carry an Answer through addColumn, newRow and QFETCH. The macro specializes a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Answer)

class FormWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest runs init and cleanup around every test, and around every row of a data-driven one, so
  // typed text, moved focus or a deleted widget never carries over to the next.
  void init();
  void cleanup();

  void startsAsDescribed();
  void controlsStandWhereDescribed_data();
  void controlsStandWhereDescribed();
  void jamKe2ButtonsAreDrawnOverTheirDay();
  void pictureLiesBehindWithBlueBeyond();
  void labelsShowThePictureAroundTheirLetters_data();
  void labelsShowThePictureAroundTheirLetters();
  void textIsRedWhereDescribed_data();
  void textIsRedWhereDescribed();
  void fontsAreTheNearestSansSerif_data();
  void fontsAreTheNearestSansSerif();

  void tabRunsTheCycleBothWays();
  void keysPressTheFocusedButton_data();
  void keysPressTheFocusedButton();
  void accessLettersPressTheirButton_data();
  void accessLettersPressTheirButton();
  void sharedAccessLettersOnlyMoveTheFocus_data();
  void sharedAccessLettersOnlyMoveTheFocus();
  void aButtonReplacesWhatWasTyped();
  void altWithALetterNoButtonHasTypesNothing();

  void resultBoxHasNoLengthLimit_data();
  void resultBoxHasNoLengthLimit();
  void pastesReplaceTheSelection_data();
  void pastesReplaceTheSelection();
  void putFailsOnceTheBoxIsGone();

  void screenReaderReadsTheNewsAndTheTextWhole();

  void messageBoxAnswers_data();
  void messageBoxAnswers();
  void cancelledExitQuestionChangesNothing();

 private:
  // Finds a child by object name and by type. A missing name or a wrong type ends the whole run
  // through qFatal, so callers use the result without a null check.
  template <typename T = QWidget>
  T* control(const char* name) const {
    auto* found = form_->findChild<T*>(QLatin1String(name));
    if (!found) qFatal("no control %s", name);
    return found;
  }
  QWidget* focused() const { return QApplication::focusWidget(); }
  // Gives an empty string when nothing has the focus, so a comparison with an expected name fails
  // cleanly instead of dereferencing null.
  QString focusedName() const {
    return focused() ? focused()->objectName() : QString();
  }
  // The image is in device pixels, scale_ times the logical size, so read it through pixelAt
  // rather than with logical coordinates.
  QImage grabbed() const { return form_->grab().toImage(); }
  // A logical point's device pixel in a grab of the form.
  QRgb pixelAt(const QImage& image, QPoint logical) const {
    // Adding 0.5 aims at the middle of the logical pixel before scaling. At scale 2, x = 10
    // becomes 21; at 1.5, x = 1 becomes 2.25 and so 2.
    return image.pixel(qFloor((logical.x() + 0.5) * scale_),
                       qFloor((logical.y() + 0.5) * scale_));
  }

  std::unique_ptr<FormWindow> form_;
  // Built on the form that form_ owns, so it must be destroyed first. Being declared after form_
  // gives that order in the destructor too.
  std::unique_ptr<jadwal::platform::SurfaceForm> bound_;  // on form_
  // The unscaled picture that grabbed pixels are compared with, indexed in logical coordinates
  // whatever the scale.
  QImage picture_{QStringLiteral(":/background.jpg")};
  qreal scale_ = 1;
};

void FormWindowTest::init() {
  form_ = std::make_unique<FormWindow>();
  bound_ = std::make_unique<jadwal::platform::SurfaceForm>(
      jadwal::window::project, *form_);
  form_->show();
  // Focus and key events go to the active window, so a test that began before activation would
  // find no focused widget to type into.
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  scale_ = form_->devicePixelRatioF();
}

void FormWindowTest::cleanup() {
  // The surface refers to the form, so it goes before the form does.
  bound_.reset();
  form_.reset();
}

void FormWindowTest::startsAsDescribed() {
  // With the variable unset the expected scale is 1, so the test also holds in a plain run.
  const qreal wanted = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                           ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                           : 1.0;
  QCOMPARE(scale_, wanted);
  QCOMPARE(form_->objectName(), QStringLiteral("Form1"));
  QCOMPARE(form_->windowTitle(),
           QStringLiteral("Trinsevo Semester 3 kelas 12.3A.31  by Belgorin"));
  QVERIFY(form_->windowIcon().availableSizes().contains(QSize(16, 16)));
  QCOMPARE(form_->size(), QSize(437, 333));
  // A grab is measured in device pixels while size() is logical: at scale 2 the form stays 437 by
  // 333 and its grab is 874 by 666.
  QCOMPARE(form_->grab().size(), QSize(437, 333) * scale_);
  QCOMPARE(focusedName(), QStringLiteral("cmdsenin"));
  QVERIFY(control<QLineEdit>("txthasil")->text().isEmpty());
}

// The row names double as object names: the test looks its control up by the current row's tag, so
// renaming a row changes what is checked. Rectangles are left, top, width and height in logical
// pixels.
void FormWindowTest::controlsStandWhereDescribed_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<QString>("shown");

  QTest::newRow("LBLJADWAL") << "QLabel" << QRect(24, 16, 401, 33)
                             << "JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3";
  QTest::newRow("Label1") << "QLabel" << QRect(16, 64, 113, 25)
                          << "Silahkan Pilih Hari";
  QTest::newRow("cmdsenin")
      << "QPushButton" << QRect(144, 72, 73, 33) << "&SENIN";
  QTest::newRow("cmdsenin2")
      << "QPushButton" << QRect(216, 80, 57, 25) << "Jam ke 2";
  QTest::newRow("cmdselasa")
      << "QPushButton" << QRect(144, 112, 73, 33) << "&SELASA";
  QTest::newRow("cmdrabu") << "QPushButton" << QRect(144, 152, 73, 33)
                           << "&RABU";
  QTest::newRow("cmdrabu2")
      << "QPushButton" << QRect(216, 160, 57, 25) << "Jam ke 2";
  QTest::newRow("cmdkamis")
      << "QPushButton" << QRect(328, 72, 73, 33) << "&KAMIS";
  QTest::newRow("cmdjumat")
      << "QPushButton" << QRect(328, 112, 73, 33) << "&JUM'AT";
  QTest::newRow("cmdsabtu")
      << "QPushButton" << QRect(328, 152, 73, 33) << "&SABTU";
  QTest::newRow("cmdminggu")
      << "QPushButton" << QRect(328, 192, 73, 25) << "&MINGGU";
  QTest::newRow("txthasil") << "QLineEdit" << QRect(16, 224, 385, 65) << "";
  QTest::newRow("cmdkeluar")
      << "QPushButton" << QRect(352, 304, 73, 25) << "&KELUAR";
}

void FormWindowTest::controlsStandWhereDescribed() {
  QFETCH(QString, kind);
  QFETCH(QRect, geometry);
  QFETCH(QString, shown);
  QWidget* widget = control(QTest::currentDataTag());
  // className gives the nearest class that has Q_OBJECT, so a subclass without the macro still
  // passes under its base's name.
  QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
  // Geometry is relative to the parent, so the described coordinates hold only while the control
  // is a direct child of the form.
  QCOMPARE(widget->parentWidget(), form_.get());
  QVERIFY(widget->isVisible());
  QCOMPARE(widget->geometry(), geometry);
  QCOMPARE(widget->grab().size(), geometry.size() * scale_);
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    QCOMPARE(label->text(), shown);
    QVERIFY(label->wordWrap());
    // A label that took the focus would add a stop to the Tab cycle.
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QCOMPARE(button->text(), shown);
  } else {
    // The kind compared above leaves only the QLineEdit row to reach this branch, so the cast
    // cannot give null here.
    QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), shown);
  }
}

void FormWindowTest::jamKe2ButtonsAreDrawnOverTheirDay() {
  // Back to front as described; each "Jam ke 2" button overlaps its day's
  // button by one pixel column, and is in front there.
  QStringList order;
  // Qt keeps sibling widgets in children() in stacking order, backmost first, so this list shows
  // who covers whom. Children that are not widgets take no part in stacking and are left out.
  for (QObject* child : form_->children())
    if (child->isWidgetType()) order << child->objectName();
  const QStringList described = {
      "LBLJADWAL", "Label1",   "cmdsenin", "cmdsenin2", "cmdselasa",
      "cmdrabu",   "cmdrabu2", "cmdkamis", "cmdjumat",  "cmdsabtu",
      "cmdminggu", "txthasil", "cmdkeluar"};
  QCOMPARE(order, described);
  // cmdsenin starts at 144 and is 73 wide, so its last column is 216, which is also the first
  // column of cmdsenin2. childAt returns the front widget, so 216 must give the second button and
  // 215 the day.
  QCOMPARE(form_->childAt(216, 90), control("cmdsenin2"));
  QCOMPARE(form_->childAt(215, 90), control("cmdsenin"));
  QCOMPARE(form_->childAt(216, 170), control("cmdrabu2"));
  QCOMPARE(form_->childAt(215, 170), control("cmdrabu"));
}

void FormWindowTest::pictureLiesBehindWithBlueBeyond() {
  QVERIFY(!picture_.isNull());
  QCOMPARE(picture_.size(), QSize(500, 375));
  // Enlarged, the window shows blue to the right of and below the picture,
  // whose top-left corner lies 8 pixels left of the client area.
  form_->resize(600, 450);
  // The new size may arrive only after some events have been handled, so it is waited for before
  // grabbing.
  QTRY_COMPARE(form_->size(), QSize(600, 450));
  const QImage image = grabbed();
  // Points that no control covers. The last, (491, 374), maps to (499, 374), the picture's
  // bottom-right pixel. At scale 1 the match must be exact; other scales blend neighbouring
  // pixels, hence the tolerance of 12.
  for (const QPoint free : {QPoint(5, 300), QPoint(420, 100), QPoint(200, 55),
                            QPoint(100, 200), QPoint(491, 374)})
    QVERIFY2(
        near(pixelAt(image, free), picture_.pixel(free + QPoint(8, 0)),
             scale_ == 1 ? 0 : 12),
        qPrintable(QStringLiteral("at %1,%2").arg(free.x()).arg(free.y())));
  // The first points past the edge: x = 492 maps to column 500 of a picture whose columns end at
  // 499, and y = 375 is the row below its last.
  for (const QPoint beyond :
       {QPoint(492, 10), QPoint(595, 200), QPoint(10, 375), QPoint(595, 445)})
    QCOMPARE(pixelAt(image, beyond), qRgb(0, 0, 255));
}

void FormWindowTest::labelsShowThePictureAroundTheirLetters_data() {
  QTest::addColumn<QString>("label");
  QTest::newRow("heading") << "LBLJADWAL";
  QTest::newRow("choose a day") << "Label1";
}

void FormWindowTest::labelsShowThePictureAroundTheirLetters() {
  QFETCH(QString, label);
  const QRect box = control(qPrintable(label))->geometry();
  const QImage image = grabbed();
  int pictureShown = 0;
  int letters = 0;
  // QRect's bottom and right are the last row and column inside it, hence <=. For the heading, y
  // runs from 16 to 48 and x from 24 to 424, 13233 points, of which more than 6616 must match the
  // picture.
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      const QPoint at(x, y);
      if (near(pixelAt(image, at), picture_.pixel(at + QPoint(8, 0)), 12))
        ++pictureShown;
      else
        ++letters;
    }
  }
  // Mostly the picture, with some letters over it.
  QVERIFY2(pictureShown > box.width() * box.height() / 2,
           qPrintable(QString::number(pictureShown)));
  // Without this, a label that drew no text at all would pass.
  QVERIFY(letters > 0);
}

void FormWindowTest::textIsRedWhereDescribed_data() {
  QTest::addColumn<bool>("red");
  QTest::newRow("LBLJADWAL") << true;
  QTest::newRow("txthasil") << true;
  QTest::newRow("Label1") << false;
  QTest::newRow("cmdsenin") << false;
}

void FormWindowTest::textIsRedWhereDescribed() {
  QFETCH(bool, red);
  // The box starts empty, so text is put first; otherwise its row would find no red letters.
  QVERIFY(bound_->textBox("txthasil").putText(u"SISTEM OPERASI") == Status::ok);
  const QRect box = control(QTest::currentDataTag())->geometry();
  const QImage image = grabbed();
  int redPixels = 0;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (isRed(pixelAt(image, {x, y}))) ++redPixels;
  // One red pixel is enough for a red row, while the other rows must have none at all.
  QCOMPARE(redPixels > 0, red);
}

void FormWindowTest::fontsAreTheNearestSansSerif_data() {
  QTest::addColumn<int>("pixelSize");
  // 9.75 and 8.25 points as Windows sizes them at 96 dpi.
  QTest::newRow("LBLJADWAL") << 13;
  // Points become pixels by 96 / 72: 9.75 gives 13 for the heading and 8.25 gives 11 for the rest.
  for (const char* name : {"Label1", "cmdsenin", "cmdsenin2", "cmdselasa",
                           "cmdrabu", "cmdrabu2", "cmdkamis", "cmdjumat",
                           "cmdsabtu", "cmdminggu", "txthasil", "cmdkeluar"})
    QTest::newRow(name) << 11;
}

void FormWindowTest::fontsAreTheNearestSansSerif() {
  QFETCH(int, pixelSize);
  // The named face where it is installed, else the first fallback there is.
  QString expected;
  // The order of the list is the order of preference, and the search stops at the first family
  // installed.
  for (const QString& family :
       {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
        QStringLiteral("DejaVu Sans")}) {
    if (QFontDatabase::hasFamily(family)) {
      expected = family;
      break;
    }
  }
  QVERIFY2(!expected.isEmpty(), "no sans-serif fallback is installed");
  // QFontInfo describes the font actually matched; the widget's QFont would just repeat what was
  // asked for, even where that face is missing.
  const QFontInfo font = control(QTest::currentDataTag())->fontInfo();
  QCOMPARE(font.family(), expected);
  QCOMPARE(font.weight(), static_cast<int>(QFont::Bold));
  QCOMPARE(font.pixelSize(), pixelSize);
  QVERIFY(!font.italic());
}

void FormWindowTest::tabRunsTheCycleBothWays() {
  QStringList forwards{focusedName()};
  // As many presses as the cycle has stops bring the focus back to where it began, so the list
  // ends up one longer than the cycle.
  for (int i = 0; i < tabCycle.size(); ++i) {
    QTest::keyClick(focused(), Qt::Key_Tab);
    forwards << focusedName();
  }
  QCOMPARE(forwards, tabCycle + QStringList{tabCycle.first()});

  QStringList backwards{focusedName()};
  for (int i = 0; i < tabCycle.size(); ++i) {
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    backwards << focusedName();
  }
  // For a cycle A B C the names going back are A C B A: the reversed list C B A with the starting
  // A put in front.
  QStringList reversed(tabCycle.rbegin(), tabCycle.rend());
  reversed.prepend(tabCycle.first());
  QCOMPARE(backwards, reversed);
}

void FormWindowTest::keysPressTheFocusedButton_data() {
  // An empty name means the focus is left where the form put it at start.
  QTest::addColumn<QString>("button");
  QTest::addColumn<Qt::Key>("key");
  // At start the focus is on cmdsenin.
  QTest::newRow("Space at start") << "" << Qt::Key_Space;
  QTest::newRow("Enter at start") << "" << Qt::Key_Return;
  QTest::newRow("keypad Enter at start") << "" << Qt::Key_Enter;
  QTest::newRow("Space on cmdrabu2") << "cmdrabu2" << Qt::Key_Space;
  QTest::newRow("Enter on cmdrabu2") << "cmdrabu2" << Qt::Key_Return;
  QTest::newRow("Enter on cmdminggu") << "cmdminggu" << Qt::Key_Return;
  QTest::newRow("Space on cmdjumat") << "cmdjumat" << Qt::Key_Space;
}

void FormWindowTest::keysPressTheFocusedButton() {
  QFETCH(QString, button);
  QFETCH(Qt::Key, key);
  if (!button.isEmpty()) {
    // However the focus got there: here as a mouse click would put it.
    control(qPrintable(button))->setFocus(Qt::MouseFocusReason);
  }
  // Noted before the key is sent, both to know whose entry to expect and to check afterwards that
  // the press did not move the focus.
  const QString pressed = focusedName();
  QTest::keyClick(focused(), key);
  QTRY_COMPARE(control<QLineEdit>("txthasil")->text(),
               entryText(qPrintable(pressed)));
  QCOMPARE(focusedName(), pressed);
}

// These letters belong to one button each, so Alt with the letter presses that button wherever the
// focus is, the result box included.
void FormWindowTest::accessLettersPressTheirButton_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<Qt::Key>("letter");
  QTest::addColumn<QString>("pressed");
  QTest::newRow("R") << "cmdsenin" << Qt::Key_R << "cmdrabu";
  QTest::newRow("J") << "cmdsenin" << Qt::Key_J << "cmdjumat";
  QTest::newRow("M") << "cmdkeluar" << Qt::Key_M << "cmdminggu";
  QTest::newRow("R from the result box")
      << "txthasil" << Qt::Key_R << "cmdrabu";
}

void FormWindowTest::accessLettersPressTheirButton() {
  QFETCH(QString, from);
  QFETCH(Qt::Key, letter);
  QFETCH(QString, pressed);
  control(qPrintable(from))->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(focused(), letter, Qt::AltModifier);
  QTRY_COMPARE(control<QLineEdit>("txthasil")->text(),
               entryText(qPrintable(pressed)));
}

void FormWindowTest::sharedAccessLettersOnlyMoveTheFocus_data() {
  // The names in the second column must be in alphabetical order, because the visited names are
  // sorted before they are compared.
  QTest::addColumn<Qt::Key>("letter");
  QTest::addColumn<QStringList>("sharing");
  QTest::newRow("S") << Qt::Key_S
                     << QStringList{"cmdsabtu", "cmdselasa", "cmdsenin"};
  QTest::newRow("K") << Qt::Key_K << QStringList{"cmdkamis", "cmdkeluar"};
}

void FormWindowTest::sharedAccessLettersOnlyMoveTheFocus() {
  QFETCH(Qt::Key, letter);
  QFETCH(QStringList, sharing);
  // Qt's rule for an ambiguous shortcut: each press moves the focus to the
  // next button that shares it, and none is pressed (so no exit question).
  const BoxAnswerer unexpected(
      [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); });
  QStringList visited;
  // One press per sharing button, so each must be visited exactly once; a repeat would leave
  // another out and fail the comparison.
  for (int i = 0; i < sharing.size(); ++i) {
    QTest::keyClick(focused(), letter, Qt::AltModifier);
    visited << focusedName();
  }
  // Lets a queued click or the answerer's pending look run now, so that a wrongly opened box shows
  // before the checks.
  QApplication::processEvents();
  // The button reached first depends on where the focus started, so the order of the visits is
  // left out of the check.
  visited.sort();
  QCOMPARE(visited, sharing);
  QVERIFY(control<QLineEdit>("txthasil")->text().isEmpty());
  // Had an exit question come up, Escape would have cancelled it, so the failure is reported here
  // instead of the test hanging on an open box.
  QVERIFY(!unexpected.shown);
}

void FormWindowTest::aButtonReplacesWhatWasTyped() {
  auto* result = control<QLineEdit>("txthasil");
  result->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(result, QStringLiteral("catatan saya"));
  QCOMPARE(result->text(), QStringLiteral("catatan saya"));
  // The key goes to the edit box itself, which must let it through as an access letter rather than
  // insert a j.
  QTest::keyClick(result, Qt::Key_J, Qt::AltModifier);
  QTRY_COMPARE(result->text(), entryText("cmdjumat"));
}

void FormWindowTest::altWithALetterNoButtonHasTypesNothing() {
  auto* result = control<QLineEdit>("txthasil");
  result->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(result, QStringLiteral("abc"));
  for (Qt::Key key : {Qt::Key_A, Qt::Key_Z, Qt::Key_1})
    QTest::keyClick(result, key, Qt::AltModifier);
  QCOMPARE(result->text(), QStringLiteral("abc"));
  QCOMPARE(focusedName(), QStringLiteral("txthasil"));
}

void FormWindowTest::resultBoxHasNoLengthLimit_data() {
  QTest::addColumn<int>("length");
  QTest::newRow("QLineEdit's default limit") << 32767;
  QTest::newRow("one past it") << 32768;
  QTest::newRow("a hundred thousand") << 100000;
}

// What a screen reader reads; what it is told as it happens needs a bridge
// that listens, which the offscreen platform has not (the e2e checks with
// Orca hear it).
void FormWindowTest::screenReaderReadsTheNewsAndTheTextWhole() {
  QAccessibleInterface* window =
      QAccessible::queryAccessibleInterface(form_.get());
  QCOMPARE(window->role(), QAccessible::Window);
  // The window's description joins the texts of the two labels, with a line break between them.
  QCOMPARE(window->text(QAccessible::Description),
           QStringLiteral("JADWAL PERKULIAHAN KELAS 12.3A.31 SEMESTER 3\n"
                          "Silahkan Pilih Hari"));
  // The news comes after the widgets, with nothing to read before a put.
  QAccessibleInterface* news = window->child(window->childCount() - 1);
  QVERIFY(news && news->role() == QAccessible::Notification);
  QCOMPARE(window->indexOfChild(news), window->childCount() - 1);
  QCOMPARE(news->parent(), window);
  QVERIFY(news->state().invisible);
  // Two puts in a row show that later news replaces the earlier text and is not appended to it.
  for (const char* button : {"cmdsenin", "cmdkamis"}) {
    const std::u16string_view text = jadwal::window::findEntry(button)->text;
    QVERIFY(bound_->textBox("txthasil").putText(text) == Status::ok);
    QCOMPARE(news->text(QAccessible::Name), entryText(button));
    QVERIFY(!news->state().invisible);
  }
  // The text is one run of attributes, at every offset: Orca joins the runs
  // to speak the text.
  QAccessibleInterface* box =
      QAccessible::queryAccessibleInterface(control<QLineEdit>("txthasil"));
  QAccessibleTextInterface* text = box->textInterface();
  QVERIFY(text && box->editableTextInterface());
  const int length = text->characterCount();
  // cmdkamis was put last, so its text is what the box holds from here on.
  QCOMPARE(length, entryText("cmdkamis").size());
  QCOMPARE(box->text(QAccessible::Value), entryText("cmdkamis"));
  // The first, second and last characters, and the offset just past the end, must all report the
  // same run from 0 to length.
  for (int offset : {0, 1, length - 1, length}) {
    // Set to -1 so that a call which leaves the range unset fails the comparison, as 0 would pass
    // for start by chance.
    int start = -1;
    int end = -1;
    text->attributes(offset, &start, &end);
    QCOMPARE(start, 0);
    QCOMPARE(end, length);
  }
  int start = -1;
  int end = -1;
  QCOMPARE(text->textAtOffset(-2, QAccessible::LineBoundary, &start, &end),
           entryText("cmdkamis"));
  QCOMPARE(end - start, length);
}

void FormWindowTest::resultBoxHasNoLengthLimit() {
  QFETCH(int, length);
  const std::u16string text(static_cast<std::size_t>(length), u'x');
  QVERIFY(bound_->textBox("txthasil").putText(text) == Status::ok);
  auto* result = control<QLineEdit>("txthasil");
  QCOMPARE(result->text().size(), length);
  // The caret goes to the start after a put, so a long text shows its beginning and not its end.
  QCOMPARE(result->cursorPosition(), 0);
  // What the user pastes or types is not cut either.
  result->clear();
  // insert is subject to QLineEdit's maximum length just as typing is, so this fails if the limit
  // was lifted for puts alone.
  result->insert(QString(length, u'y'));
  QCOMPARE(result->text().size(), length);
}

void FormWindowTest::pastesReplaceTheSelection_data() {
  QTest::addColumn<int>("length");
  // Says which side of the long-paste limit a row is on: 100 characters count as short and 20000
  // as long. A limit moved outside that range would break these rows.
  QTest::addColumn<bool>("isLong");
  QTest::addColumn<bool>("byMenu");
  QTest::newRow("a short text, Ctrl+V") << 100 << false << false;
  QTest::newRow("a long text, Ctrl+V") << 20000 << true << false;
  QTest::newRow("a short text, the menu") << 100 << false << true;
  QTest::newRow("a long text, the menu") << 20000 << true << true;
}

void FormWindowTest::pastesReplaceTheSelection() {
  QFETCH(int, length);
  QFETCH(bool, isLong);
  QFETCH(bool, byMenu);
  // The flash time belongs to the whole application, and a long paste sets it to 0. It is saved
  // first so that the end of the test can check that it came back.
  const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
  // If blinking were already off, a flash time of 0 after the paste would prove nothing.
  QVERIFY(flashTime > 0);
  auto* result = control<QLineEdit>("txthasil");
  result->setFocus(Qt::TabFocusReason);
  result->setText(QStringLiteral("abcdef"));
  // Selects two characters from position 2, the cd of abcdef, so a paste must leave ab before it
  // and ef after it.
  result->setSelection(2, 2);
  const QString pasted(length, u'p');
  QGuiApplication::clipboard()->setText(pasted);
  if (byMenu) {
    // The box's context menu, its Paste chosen as soon as it is up.
    QTimer::singleShot(0, [] {
      // The text is compared as soon as sendEvent returns, so this has to run while the menu event
      // is still being handled; that is why it is queued before the event is sent.
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      // The label is matched by its beginning because Qt may add the shortcut after it, and
      // through QLineEdit's own translation so that the language does not matter.
      for (QAction* action : menu->actions())
        if (action->text().startsWith(QLineEdit::tr("&Paste")))
          action->trigger();
      // Triggering an action from code does not close its menu, so it is closed here to end the
      // popup.
      menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            result->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(result, &event);
  } else {
    QTest::keyClick(result, Qt::Key_V, Qt::ControlModifier);
  }
  QCOMPARE(result->text(),
           QStringLiteral("ab") + pasted + QStringLiteral("ef"));
  // The caret stands after the pasted text: 2 + 100 = 102 in the short rows.
  QCOMPARE(result->cursorPosition(), 2 + length);
  // A long paste keeps no undo step for each of its characters.
  QCOMPARE(result->isUndoAvailable(), !isLong);
  // Nor does its caret blink: nothing repaints the box while idle.
  QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime() == 0, isLong);
  // Any later put, even of one character, must bring the blinking caret back.
  QVERIFY(bound_->textBox("txthasil").putText(u"x") == Status::ok);
  QCOMPARE(QGuiApplication::styleHints()->cursorFlashTime(), flashTime);
}

void FormWindowTest::putFailsOnceTheBoxIsGone() {
  // The TextBox is reached through the binding and not the widget, so this reference stays valid
  // after the widget is deleted.
  jadwal::platform::TextBox& box = bound_->textBox("txthasil");
  QCOMPARE(box.name(), std::string_view("txthasil"));
  QVERIFY(box.putText(u"a") == Status::ok);
  // Deleting a child also takes it off its parent's list, so the form does not delete it a second
  // time in cleanup.
  delete control<QLineEdit>("txthasil");
  QVERIFY(box.putText(u"b") == Status::failed);
}

void FormWindowTest::messageBoxAnswers_data() {
  // Flags of 33 give a question icon with OK and Cancel, and 0 gives OK alone with no icon, as the
  // test checks. The expected result is 1 for OK and 2 for Cancel.
  QTest::addColumn<int>("flags");
  QTest::addColumn<Answer>("answer");
  QTest::addColumn<int>("expected");
  const Answer clickOk = [](QMessageBox& box) {
    box.button(QMessageBox::Ok)->click();
  };
  const Answer clickCancel = [](QMessageBox& box) {
    box.button(QMessageBox::Cancel)->click();
  };
  const Answer enter = [](QMessageBox& box) {
    QTest::keyClick(&box, Qt::Key_Return);
  };
  const Answer escape = [](QMessageBox& box) {
    QTest::keyClick(&box, Qt::Key_Escape);
  };
  const Answer closeBox = [](QMessageBox& box) { box.close(); };
  QTest::newRow("OK") << 33 << clickOk << 1;
  QTest::newRow("Enter") << 33 << enter << 1;
  QTest::newRow("Cancel") << 33 << clickCancel << 2;
  QTest::newRow("Esc") << 33 << escape << 2;
  QTest::newRow("close box") << 33 << closeBox << 2;
  // With no Cancel button to stand for it, Escape counts as OK, so the result is 1 and not 2.
  QTest::newRow("OK alone, no icon: Esc") << 0 << escape << 1;
}

void FormWindowTest::messageBoxAnswers() {
  QFETCH(int, flags);
  QFETCH(Answer, answer);
  QFETCH(int, expected);
  // Must exist before messageBox is called, since that call returns only once the box has been
  // answered.
  const BoxAnswerer seen(answer);
  const int got =
      bound_->messageBox(u"Anda yakin akan keluar ? ", flags, u"informasi");
  QVERIFY(seen.shown);
  QCOMPARE(got, expected);
  QCOMPARE(seen.title, QStringLiteral("informasi"));
  QCOMPARE(seen.text, QStringLiteral("Anda yakin akan keluar ? "));
  QCOMPARE(seen.defaultButton, QMessageBox::Ok);
  QCOMPARE(seen.modality, Qt::ApplicationModal);
  QCOMPARE(seen.parent, form_.get());
  if (flags == 33) {
    QCOMPARE(seen.icon, QMessageBox::Question);
    QCOMPARE(seen.buttons, QMessageBox::Ok | QMessageBox::Cancel);
  } else {
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, QMessageBox::Ok);
  }
}

void FormWindowTest::cancelledExitQuestionChangesNothing() {
  auto* result = control<QLineEdit>("txthasil");
  // The focus starts on cmdsenin, so Space fills the result box and gives the cancelled questions
  // something they could wrongly change.
  QTest::keyClick(focused(), Qt::Key_Space);
  QCOMPARE(result->text(), entryText("cmdsenin"));
  control("cmdkeluar")->setFocus(Qt::TabFocusReason);
  // Asked and cancelled any number of times, the window stays as it was.
  const Answer answers[] = {
      [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
      [](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); },
      [](QMessageBox& box) { box.close(); }};
  for (const Answer& answer : answers) {
    // A fresh answerer for each round, because one stops looking after its first box.
    const BoxAnswerer seen(answer);
    QTest::keyClick(focused(), Qt::Key_Space);
    QTRY_VERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("informasi"));
    // A window manager gives the window back its activation; offscreen,
    // the test must.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCOMPARE(focusedName(), QStringLiteral("cmdkeluar"));
    // The question must be gone before the next round, or the next Space would not reach the form.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(result->text(), entryText("cmdsenin"));
    QVERIFY(form_->isVisible());
  }
}

// Creates the QApplication before the test object, then runs the private slots in the order they
// are declared, pairing each test with its _data slot where there is one.
QTEST_MAIN(FormWindowTest)
#include "form_window_test.moc"
