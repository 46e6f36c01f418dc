// A form's surface on Qt Widgets: the top-level window built from its
// description, its line edits, its message boxes and the end of the
// program.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <vector>

#include "platform/form.h"

class QLineEdit;

namespace jadwal::platform::qt {

class News;

class FormWindow final : public QWidget, public Surface {
 public:
  FormWindow() = default;

  // The window and its controls, not yet shown, with the first focus set.
  void build(const WindowDescription& window, SurfaceForm& form) override;
  Status put(std::size_t place, std::u16string_view text) override;
  bool ask(const Question& question) override;
  void report(std::u16string_view title, std::u16string_view text) override;
  [[noreturn]] void end(int exitCode) override;
  int run() override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct PaintedPicture {
    QPoint topLeft;
    QPixmap pixmap;
  };

  // A text box's line edit, and where its puts are told to screen readers;
  // either is null once gone.
  struct Box {
    QPointer<QLineEdit> edit;
    QPointer<News> news;
  };

  void addControl(const ControlDescription& control, std::size_t place);
  void dispatch(std::size_t place);

  const WindowDescription* window_ = nullptr;
  SurfaceForm* form_ = nullptr;
  QColor background_;
  std::vector<PaintedPicture> pictures_;  // back to front
  std::vector<Box> boxes_;                // by place
};

// Ends the process at once: nothing of the window runs any more.
[[noreturn]] void endProcess(int exitCode);

}  // namespace jadwal::platform::qt
