// A form on Qt Widgets: the top-level window built from its description,
// which is also the Form that its event handlers are given; its line edits as
// text boxes; and the report and end of the program after an error that
// nothing caught.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/runtime.h"
#include "platform/wiring.h"

class QLineEdit;

namespace jadwal::platform::qt {

class News;

class LineEditBox final : public TextBox {
 public:
  // news: where each put is told to screen readers.
  LineEditBox(std::string_view name, QLineEdit* edit, News* news);
  std::string_view name() const override { return name_; }
  Status putText(std::u16string_view text) override;

 private:
  std::string name_;
  QPointer<QLineEdit> edit_;  // null once the widget is gone
  QPointer<News> news_;
};

class FormWindow final : public QWidget, public Form {
 public:
  // Builds the window and its controls, not yet shown, with the first focus
  // set and the bound events connected. A binding that does not resolve is a
  // raised error, before anything is built.
  explicit FormWindow(const Project& project);

  TextBox& textBox(std::string_view control) override;
  int messageBox(std::u16string_view prompt, int flags,
                 std::u16string_view title) override;
  [[noreturn]] void end() override;
  [[noreturn]] void raise(const RuntimeError& error) override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct PaintedPicture {
    QPoint topLeft;
    QPixmap pixmap;
  };

  void addControl(const WindowDescription& window,
                  const ControlDescription& control, Handler click);
  void dispatch(const std::string& control, Handler handler);

  ClickHandlers clicks_;
  QColor background_;
  std::vector<PaintedPicture> pictures_;  // back to front
  TextBoxes textBoxes_;
};

// Shows the report of an error that no handler caught, modal over `owner`
// (which may be null), and returns once the user has dismissed it.
void reportUnhandledError(QWidget* owner, const RuntimeError& error);

// Ends the process at once: nothing of the window runs any more.
[[noreturn]] void endProcess(int exitCode);

}  // namespace jadwal::platform::qt
