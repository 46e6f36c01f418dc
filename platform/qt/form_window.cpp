#include "platform/qt/form_window.h"

#include <malloc.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QStyleHints>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <memory>

#include "platform/colours.h"
#include "platform/layout.h"
#include "platform/qt/accessible.h"

namespace jadwal::platform::qt {

namespace {

// Geometry is in logical pixels: Qt scales them for high-DPI screens.
constexpr int logicalDpi = referenceDpi;

QString toQString(std::u16string_view text) {
  return QStringView(text.data(), static_cast<qsizetype>(text.size()))
      .toString();
}

QString toQString(std::string_view ascii) {
  return QString::fromLatin1(ascii.data(),
                             static_cast<qsizetype>(ascii.size()));
}

QColor toQColor(Colour colour) {
  return QColor(redOf(colour), greenOf(colour), blueOf(colour));
}

Colour toColour(const QColor& colour) {
  return static_cast<Colour>(colour.red()) |
         static_cast<Colour>(colour.green()) << 8 |
         static_cast<Colour>(colour.blue()) << 16;
}

QRect toQRect(const TwipRect& rect) {
  const PixelRect pixels = toPixels(rect, logicalDpi);
  return QRect(pixels.left, pixels.top, pixels.width, pixels.height);
}

QFont toQFont(const Font& font) {
  QFont qfont;
  // "MS Sans Serif" is not on Linux desktops; Liberation Sans is the nearest
  // face Debian has, DejaVu Sans the desktop's own.
  qfont.setFamilies({toQString(font.face), QStringLiteral("Liberation Sans"),
                     QStringLiteral("DejaVu Sans")});
  qfont.setStyleHint(QFont::SansSerif);
  // The character height Windows gives the point size, in logical pixels.
  qfont.setPixelSize(fontPixelHeight(font, logicalDpi));
  qfont.setWeight(static_cast<QFont::Weight>(font.weight));
  return qfont;
}

Qt::Alignment toQAlignment(Alignment alignment) {
  // Windows draws label captions and a one-line edit's text from the top.
  const Qt::Alignment horizontal =
      alignment == Alignment::centre ? Qt::AlignHCenter : Qt::AlignLeft;
  return horizontal | Qt::AlignTop;
}

QString resourceOf(Picture picture) {
  switch (picture) {
    case Picture::background:
      return QStringLiteral(":/background.jpg");
    case Picture::none:
      break;
  }
  return {};
}

QIcon programIcon() {
  // The caption bar's size, as Windows shows it, and a larger one for task
  // bars and window switchers.
  QIcon icon(QStringLiteral(":/jadwal-16.png"));
  icon.addFile(QStringLiteral(":/jadwal.png"));
  return icon;
}

// A text longer than this is laid out and drawn whole at every repaint,
// which takes a visible moment: a tenth of a second for a million
// characters. The result box's caret then stops blinking, so that the box
// is repainted only when something changes.
constexpr qsizetype longText = 10'000;

// The result box. Alt with a letter that no button has is nobody's key, as
// on Windows: it must not type the letter (the buttons' own access keys are
// shortcuts, handled before the box sees the key).
class ResultLineEdit final : public QLineEdit {
 public:
  ResultLineEdit(const QString& text, QWidget* parent)
      : QLineEdit(text, parent),
        flashTime_(QGuiApplication::styleHints()->cursorFlashTime()) {
    // The caret's blink is the application's; the box is its only caret.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& now) {
      QGuiApplication::styleHints()->setCursorFlashTime(
          now.size() > longText ? 0 : flashTime_);
    });
  }
  ~ResultLineEdit() override {
    QGuiApplication::styleHints()->setCursorFlashTime(flashTime_);
  }
  ResultLineEdit(const ResultLineEdit&) = delete;
  ResultLineEdit& operator=(const ResultLineEdit&) = delete;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    // A Tab into the box selects its text. Qt tells a screen reader of the
    // focus only after the selection; Orca reads the selection as news and
    // the text again with the focus. Selected just after the focus is told,
    // the text is read once, selected.
    const Qt::FocusReason reason = event->reason();
    if (!QAccessible::isActive() ||
        (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)) {
      QLineEdit::focusInEvent(event);
      return;
    }
    QFocusEvent unselected(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&unselected);
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (hasFocus() && !hasSelectedText()) selectAll();
        },
        Qt::QueuedConnection);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers.testFlag(Qt::AltModifier) &&
        !modifiers.testFlag(Qt::ControlModifier) && !event->text().isEmpty()) {
      event->ignore();
      return;
    }
    if (event->matches(QKeySequence::Paste) && pasteLong(QClipboard::Clipboard))
      return;
    QLineEdit::keyPressEvent(event);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    // X's middle-button paste of the selection.
    if (event->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
      deselect();
      if (pasteLong(QClipboard::Selection)) return;
    }
    QLineEdit::mouseReleaseEvent(event);
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    const std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Qt names the menu's actions by their text alone.
    const QString pasteText = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
      if (!action->text().startsWith(pasteText)) continue;
      disconnect(action, &QAction::triggered, nullptr, nullptr);
      connect(action, &QAction::triggered, this, [this] {
        if (!pasteLong(QClipboard::Clipboard)) paste();
      });
    }
    menu->exec(event->globalPos());
  }

  void dropEvent(QDropEvent* event) override {
    if (!dropLong(*event)) QLineEdit::dropEvent(event);
  }

 private:
  // QLineEdit records a paste (or a drop) as one undo step for each
  // character, and its list keeps that room when the text is replaced: 16
  // bytes a character for the rest of the run. A long text goes in in one
  // step instead, which forgets the undo history, as setting the text does.
  bool insertLong(const QString& inserted, int from, int replaced) {
    if (isReadOnly() || inserted.size() <= longText) return false;
    setText(text().replace(from, replaced, inserted));
    setCursorPosition(from + static_cast<int>(inserted.size()));
    return true;
  }

  bool pasteLong(QClipboard::Mode mode) {
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    return insertLong(QGuiApplication::clipboard()->text(mode), from,
                      selectionLength());
  }

  // A text dropped from elsewhere goes in at the drop's place; a drag
  // within the box is QLineEdit's own move.
  bool dropLong(QDropEvent& event) {
    if (event.source() == this ||
        !insertLong(event.mimeData()->text(),
                    cursorPositionAt(event.position().toPoint()), 0))
      return false;
    event.acceptProposedAction();
    return true;
  }

  int flashTime_;  // the desktop's
};

// Keeps key repeats from a box while it is up. The repeats of a key held
// since before the box came up are not an answer: a held Enter would
// otherwise press the box's default button at once.
class RepeatsIgnored final : public QObject {
 public:
  explicit RepeatsIgnored(QWidget& box) : box_(box) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~RepeatsIgnored() override {
    QCoreApplication::instance()->removeEventFilter(this);
  }
  RepeatsIgnored(const RepeatsIgnored&) = delete;
  RepeatsIgnored& operator=(const RepeatsIgnored&) = delete;

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::ShortcutOverride:
        break;
      default:
        return false;
    }
    // Key events go to the box's focused button first.
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!widget || (widget != &box_ && !box_.isAncestorOf(widget)))
      return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->isAutoRepeat()) return true;
    // X repeats a held key as a release and a press at the same moment. Qt
    // marks the pair as a repeat only if the press has already arrived when
    // it handles the release, which in a busy program it may not have.
    if (event->type() == QEvent::KeyRelease) {
      releasedKey_ = key->key();
      releasedAt_ = key->timestamp();
      return false;
    }
    return key->key() == releasedKey_ && key->timestamp() == releasedAt_;
  }

 private:
  QWidget& box_;
  int releasedKey_ = 0;
  quint64 releasedAt_ = 0;
};

// Sets the role in every colour group: the colour holds in an inactive or
// disabled window too.
void setColour(QWidget& widget, QPalette::ColorRole role, Colour colour) {
  QPalette palette = widget.palette();
  palette.setColor(role, toQColor(colour));
  widget.setPalette(palette);
}

}  // namespace

void FormWindow::build(const WindowDescription& window, SurfaceForm& form) {
  window_ = &window;
  form_ = &form;
  boxes_.assign(window.controls.size(), {});
  // Installed once however many forms there are; asked before the first
  // interface of this one is made, which is when it is shown.
  installAccessibleFactory();
  setObjectName(toQString(window.name));
  setWindowTitle(toQString(window.caption));
  // What a screen reader says of the window as it appears.
  setAccessibleDescription(toQString(labelsText(window)));
  setWindowIcon(programIcon());
  // paintEvent covers every pixel: the picture, and blue beyond it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  background_ = toQColor(window.background);
  resize(toPixels(window.clientWidth, logicalDpi),
         toPixels(window.clientHeight, logicalDpi));

  // Later siblings are drawn over earlier ones, as the description lists them.
  for (std::size_t place = 0; place < window.controls.size(); ++place)
    addControl(window.controls[place], place);

  QWidget* previous = nullptr;
  for (const ControlDescription* control : tabCycle(window)) {
    auto* widget = findChild<QWidget*>(toQString(control->name),
                                       Qt::FindDirectChildrenOnly);
    if (previous)
      setTabOrder(previous, widget);
    else
      widget->setFocus();
    previous = widget;
  }
}

void FormWindow::addControl(const ControlDescription& control,
                            std::size_t place) {
  QWidget* widget = nullptr;
  switch (control.kind) {
    case ControlKind::image: {
      // Windowless: painted by the window beneath every child, at its
      // natural size. Without a decoder it stays empty and paints nothing.
      pictures_.push_back({toQRect(control.rect).topLeft(),
                           QPixmap(resourceOf(control.picture))});
      return;
    }
    case ControlKind::label: {
      // Transparent: QLabel paints only its text over the window's picture.
      auto* label = new QLabel(toQString(shownText(control.caption)), this);
      label->setTextFormat(Qt::PlainText);
      label->setWordWrap(true);
      label->setAlignment(toQAlignment(control.alignment));
      setColour(*label, QPalette::WindowText, labelText(control));
      widget = label;
      break;
    }
    case ControlKind::commandButton: {
      auto* button = new QPushButton(toQString(control.caption), this);
      // Outside a dialog, only this makes Enter press the focused button.
      button->setAutoDefault(true);
      if (control.textColour)
        setColour(*button, QPalette::ButtonText, *control.textColour);
      connect(button, &QPushButton::clicked, this,
              [this, place] { dispatch(place); });
      widget = button;
      break;
    }
    case ControlKind::textBox: {
      auto* edit = new ResultLineEdit(toQString(control.caption), this);
      // QLineEdit's default limit would cut the text at 32,767 characters.
      edit->setMaxLength(std::numeric_limits<int>::max());
      edit->setAlignment(toQAlignment(control.alignment));
      if (control.textColour) {
        setColour(*edit, QPalette::Text, *control.textColour);
        setColour(*edit, QPalette::Base,
                  editBackground(*control.textColour,
                                 toColour(edit->palette().color(
                                     QPalette::Active, QPalette::Base))));
      }
      boxes_[place] = {edit, new News(*this)};
      widget = edit;
      break;
    }
  }
  widget->setObjectName(toQString(control.name));
  widget->setGeometry(toQRect(control.rect));
  widget->setFont(toQFont(fontOf(*window_, control)));
  if (!control.accessibleName.empty())
    widget->setAccessibleName(toQString(control.accessibleName));
  if (!control.accessibleDescription.empty())
    widget->setAccessibleDescription(toQString(control.accessibleDescription));
}

void FormWindow::dispatch(std::size_t place) {
  // Nothing may unwind into Qt's event loop: what a handler's library code
  // throws (out of memory, say) is raised as the runtime's error.
  const std::string_view control = window_->controls[place].name;
  try {
    form_->click(place);
  } catch (const std::exception& error) {
    form_->raise({control, error.what()});
  } catch (...) {
    form_->raise({control, "unknown error"});
  }
}

Status FormWindow::put(std::size_t place, std::u16string_view text) {
  const Box box = place < boxes_.size() ? boxes_[place] : Box{};
  QLineEdit* const edit = box.edit;
  if (!edit) return Status::failed;
  const bool wasLong = edit->text().size() > longText;
  edit->setText(toQString(text));
  // As on Windows: the caret, and so the view, at the start of a long text.
  edit->setCursorPosition(0);
  if (box.news) box.news->tell(edit->text());
  // The layout of a long text is freed in pieces that the allocator keeps
  // for itself: given back, the program is as small as before it.
  if (wasLong) malloc_trim(0);
  return Status::ok;
}

bool FormWindow::ask(const Question& question) {
  QMessageBox box(question.icon == Icon::question ? QMessageBox::Question
                  : question.icon == Icon::error  ? QMessageBox::Critical
                                                  : QMessageBox::NoIcon,
                  toQString(question.title), toQString(question.prompt),
                  question.withCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                      : QMessageBox::Ok,
                  this);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  const RepeatsIgnored repeatsIgnored(box);
  // Cancel, Esc and the box's close box all give Cancel.
  return box.exec() == QMessageBox::Ok;
}

void FormWindow::report(std::u16string_view title, std::u16string_view text) {
  QMessageBox report(QMessageBox::Critical, toQString(title), toQString(text),
                     QMessageBox::Ok, this);
  report.setTextFormat(Qt::PlainText);
  report.setWindowModality(Qt::ApplicationModal);
  report.exec();
}

void FormWindow::end(int exitCode) { endProcess(exitCode); }

int FormWindow::run() {
  show();
  // Returns once the only window has been closed through its frame.
  return QApplication::exec();
}

void FormWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // On high-DPI screens the picture is enlarged: smoothly, not in blocks.
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.fillRect(rect(), background_);
  for (const PaintedPicture& picture : pictures_)
    painter.drawPixmap(picture.topLeft, picture.pixmap);
}

void endProcess(int exitCode) {
  std::fflush(nullptr);
  std::_Exit(exitCode);
}

}  // namespace jadwal::platform::qt
