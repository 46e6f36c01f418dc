/*
 * Supplies Qt's accessibility layer with interfaces for a form, its news and the line edits
 * directly inside it. Once installed, the factory is handed an object and answers with a new
 * interface, or null for objects it does not handle. News items are children of the form but not
 * widgets, so the form's interface lists them after its widgets and theirs leads back to the form.
 * The interfaces hold no state of their own and read each answer from the object. Telling news
 * stores the text first and then raises the events that send a screen reader to it.
 */
#include "platform/qt/accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <vector>

#include "platform/qt/form_window.h"

namespace jadwal::platform::qt {

namespace {

// The order is that of the form's children. child() and indexOfChild() both number the news by it,
// so they must go on sharing this list.
std::vector<News*> newsOf(const QObject& form) {
  std::vector<News*> news;
  for (QObject* child : form.children())
    if (auto* item = dynamic_cast<News*>(child)) news.push_back(item);
  return news;
}

// Screen readers take a plain top-level QWidget for a filler: the form is a
// window, a frame to them, described by its labels (set by the form) and
// with its news after its widgets.
class FormAccessible final : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* form)
      : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override {
    return QAccessibleWidget::childCount() +
           static_cast<int>(newsOf(*object()).size());
  }

  // News indexes start where the widgets end: with five widgets and one news item, 5 is the news
  // and 6 gives null.
  QAccessibleInterface* child(int index) const override {
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) return QAccessibleWidget::child(index);
    const std::vector<News*> news = newsOf(*object());
    const auto at = static_cast<std::size_t>(index - widgets);
    return at < news.size() ? QAccessible::queryAccessibleInterface(news[at])
                            : nullptr;
  }

  // The inverse of child(). The news is searched first because the base class knows only the
  // widgets; child must not be null, as its object is read at once.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<News*> news = newsOf(*object());
    const auto found = std::find(news.begin(), news.end(), child->object());
    if (found == news.end()) return QAccessibleWidget::indexOfChild(child);
    return QAccessibleWidget::childCount() +
           static_cast<int>(found - news.begin());
  }
};

class NewsAccessible final : public QAccessibleObject {
 public:
  explicit NewsAccessible(News* news) : QAccessibleObject(news) {}

  // The News constructor makes the form its parent, so this leads to the form's interface.
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(object()->parent());
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  // The news is told as the name; other kinds of text are empty.
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? news().text() : QString();
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    // Nothing to read until the first put.
    state.invisible = !news().told();
    return state;
  }

 private:
  // The cast holds because the constructor takes nothing but a News.
  const News& news() const { return *static_cast<const News*>(object()); }
};

// A form's text box: Qt's own line edit interface, but with the text as one
// run of attributes. Qt's answers that every character is a run of its own,
// ending where it starts, and Orca, which joins the runs to split the text
// by language, then speaks the text cut by its last character.
class TextBoxAccessible final : public QAccessibleWidget,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
 public:
  explicit TextBoxAccessible(QLineEdit* edit)
      : QAccessibleWidget(edit, QAccessible::EditableText) {}

  // The caller gets a bare void* and casts it back to the type it asked for. Each base class sits
  // at its own address within the object, so the static_cast must pick the right one before the
  // type is lost.
  void* interface_cast(QAccessible::InterfaceType type) override {
    switch (type) {
      case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
      case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
      default:
        return QAccessibleWidget::interface_cast(type);
    }
  }

  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Value ? edit().text()
                                      : QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = !edit().isReadOnly();
    state.readOnly = edit().isReadOnly();
    state.selectableText = true;
    return state;
  }

  // The text interface.
  void selection(int index, int* start, int* end) const override {
    *start = *end = 0;
    // A line edit has at most one selection, number 0; another index, or no selection, leaves the
    // empty range 0 to 0.
    if (index != 0 || !edit().hasSelectedText()) return;
    *start = edit().selectionStart();
    *end = edit().selectionEnd();
  }
  int selectionCount() const override { return edit().hasSelectedText(); }
  // With room for only one selection, adding one replaces the one there is.
  void addSelection(int start, int end) override {
    setSelection(0, start, end);
  }
  void removeSelection(int index) override {
    if (index == 0) edit().deselect();
  }
  void setSelection(int index, int start, int end) override {
    // QLineEdit takes a length where this interface gives an end: 2 to 5 becomes start 2, length
    // 3.
    if (index == 0) edit().setSelection(start, end - start);
  }
  int cursorPosition() const override { return edit().cursorPosition(); }
  void setCursorPosition(int position) override {
    edit().setCursorPosition(position);
  }
  // The end is exclusive: 1 to 3 of "Rabu" is "ab".
  QString text(int start, int end) const override {
    return edit().text().mid(start, end - start);
  }
  int characterCount() const override {
    return static_cast<int>(edit().text().size());
  }
  QRect characterRect(int offset) const override {
    // Where the line edit lays the text out while it fits, as ours do.
    QStyleOptionFrame option;
    // The style works out the contents rectangle from this option, so it needs the widget's size
    // and state, and the frame width set below, before it is asked.
    option.initFrom(&edit());
    option.lineWidth = edit().hasFrame() ? 1 : 0;
    QRect contents = edit().style()->subElementRect(QStyle::SE_LineEditContents,
                                                    &option, &edit());
    contents = contents.marginsRemoved(edit().textMargins());
    const QString text = edit().text();
    const QFontMetrics metrics = edit().fontMetrics();
    constexpr int lineEditMargin = 2;  // QLineEdit's own, inside the frame
    // The left edge is the width of all the text before the character, measured as one string.
    const int left = contents.left() + lineEditMargin +
                     metrics.horizontalAdvance(text.left(offset));
    // At the end of the text there is no character to measure, so the width is 0 and the rectangle
    // marks the place after the last one.
    const int width = metrics.horizontalAdvance(text.mid(offset, 1));
    const QRect local(left, contents.top(), width, metrics.height());
    // Accessibility works in screen coordinates, hence the mapping here and its reverse in
    // offsetAtPoint().
    return QRect(edit().mapToGlobal(local.topLeft()), local.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return edit().cursorPositionAt(edit().mapFromGlobal(point));
  }
  // A line edit scrolls to keep its cursor in view, so moving the cursor does the scrolling. The
  // start comes last so that it is surely visible; the cursor stays there.
  void scrollToSubstring(int start, int end) override {
    edit().setCursorPosition(end);
    edit().setCursorPosition(start);
  }
  // For "Rabu", offsets 0 to 4 all give the run 0 to 4, the end counting as inside. An offset
  // outside the text, such as 7, gives an empty run at itself, and the returned attributes are
  // empty either way.
  QString attributes(int offset, int* start, int* end) const override {
    // One look from the first character to the last.
    const int count = characterCount();
    *start = offset >= 0 && offset <= count ? 0 : offset;
    *end = offset >= 0 && offset <= count ? count : offset;
    return QString();
  }
  // Here and in the two methods below the base class finds the boundaries; only the caret's
  // special offset is resolved first.
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                           int* start, int* end) const override {
    return QAccessibleTextInterface::textBeforeOffset(at(offset), boundary,
                                                      start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                          int* start, int* end) const override {
    return QAccessibleTextInterface::textAfterOffset(at(offset), boundary,
                                                     start, end);
  }
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                       int* start, int* end) const override {
    return QAccessibleTextInterface::textAtOffset(at(offset), boundary, start,
                                                  end);
  }

  // The editable text interface.
  void deleteText(int start, int end) override {
    // Deleting is replacing with nothing, and inserting is replacing an empty range, so
    // replaceText() makes every edit.
    replaceText(start, end, QString());
  }
  void insertText(int offset, const QString& text) override {
    replaceText(offset, offset, text);
  }
  void replaceText(int start, int end, const QString& text) override {
    // Edits a copy and sets it whole: 0 to 1 of "Rabu" replaced by "S" sets "Sabu". QLineEdit's
    // setText also drops the selection and the undo history and moves the cursor to the end.
    edit().setText(edit().text().replace(start, end - start, text));
  }

 private:
  QLineEdit& edit() const { return *static_cast<QLineEdit*>(object()); }
  // -2 is the caret's offset.
  int at(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// Qt takes ownership of the interface returned. A null object fails each cast and gives null.
QAccessibleInterface* formInterfaces(const QString&, QObject* object) {
  if (auto* form = dynamic_cast<FormWindow*>(object))
    return new FormAccessible(form);
  if (auto* news = dynamic_cast<News*>(object)) return new NewsAccessible(news);
  auto* edit = qobject_cast<QLineEdit*>(object);
  // Only an edit whose direct parent is the form qualifies; one nested in another widget keeps
  // Qt's own interface.
  if (edit && dynamic_cast<FormWindow*>(edit->parent()))
    return new TextBoxAccessible(edit);
  return nullptr;
}

}  // namespace

// Must run before Qt is first asked about a form, its news or its edits, since Qt keeps the
// interface it has once made for an object.
void installAccessibleFactory() { QAccessible::installFactory(formInterfaces); }

// As a child of the form, the news is deleted with it and is found by newsOf().
News::News(QWidget& form) : QObject(&form) {}

void News::tell(const QString& text) {
  text_ = text;
  // With no assistive tool active there is nobody to notify, but the news still counts as told, so
  // a screen reader started later finds the latest text visible.
  if (!QAccessible::isActive()) {
    told_ = true;
    return;
  }
  // Shown anew: hidden first if it shows the news before.
  if (told_) {
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
  }
  // Set before the event goes out: a reader answering it asks for state(), which would otherwise
  // still say invisible on the first news.
  told_ = true;
  QAccessibleEvent shown(this, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace jadwal::platform::qt
