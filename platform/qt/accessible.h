// What a screen reader gets from a form on Qt beyond Qt's own interfaces:
// the form as a frame described by its labels, the result box's text as one
// run, and the news of each put as a notification.
#pragma once

#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace jadwal::platform::qt {

// Installs the factory of the interfaces below; Qt keeps it for the process.
// Asked before the first interface of a form is made, which is when the form
// is shown.
void installAccessibleFactory();

// Screen readers speak the text of the object that has the focus; a result
// box's new text comes while the focus stays on the button pressed. Each
// put is told as a notification, which Orca speaks as it shows wherever
// the focus is, as browsers expose an alert. A child of the form, told
// once per put; it has no place on the screen.
class News final : public QObject {
 public:
  explicit News(QWidget& form);
  void tell(const QString& text);
  const QString& text() const { return text_; }
  bool told() const { return told_; }

 private:
  QString text_;
  bool told_ = false;
};

}  // namespace jadwal::platform::qt
