// jadwal_soak_qt: jadwal's own window, runtime and handlers, pressed from
// inside its event loop (QAbstractButton::click: pressed, released, clicked,
// the runtime's dispatch, the handler), with each exit question answered by
// its Cancel button. Counts what the process holds after a warm-up and again
// at the end, and checks that the result box holds the last pressed text.
// Runs on any Qt platform; the tests use offscreen.
//
//   jadwal_soak_qt [--presses N] [--question-every N] [--warmup N]
//                  [--leak widget|fd|memory]
//
// Exit code 0: clean; 3: something grew beyond noise (or, under
// LeakSanitizer, leaked); 4: wrong result text; 5: the window or a question
// did not behave. --leak makes the driver leak one object of that kind every
// few presses, to show the count catches it.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/soak/soak_options.h"
#include "timetable/timetable.h"
#include "window/form1.h"
#include "window/handlers.h"
#include "window/project.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define JADWAL_SOAK_UNDER_ASAN 1
// ASan's live-allocation count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace jadwal;

enum class Leak { none, widget, fd, memory };

using Options = soak::Options<Leak>;

constexpr long widgetNoise = 0;
constexpr long fdNoise = 2;
constexpr long long heapNoise = 1024 * 1024;
// Presses handled in one turn of the event loop before it paints again.
constexpr long pressBatch = 20;

Options parse(int argc, char** argv) {
  return soak::parseOptions<Leak>(
      argc, argv,
      {{"widget", Leak::widget}, {"fd", Leak::fd}, {"memory", Leak::memory}});
}

[[noreturn]] void finish(int code, const std::string& message) {
  std::printf("%s\n", message.c_str());
  std::fflush(stdout);
  std::_Exit(code);
}

struct ResourceCount {
  long widgets = 0;
  long fds = 0;
  long long heapBytes = 0;  // live allocations

  std::string describe() const {
    char text[128];
    std::snprintf(text, sizeof text, "widgets=%ld fds=%ld heap=%lld KiB",
                  widgets, fds, heapBytes / 1024);
    return text;
  }
};

ResourceCount countResources() {
  ResourceCount count;
  count.widgets = static_cast<long>(QApplication::allWidgets().size());
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count.fds;
  }
#ifdef JADWAL_SOAK_UNDER_ASAN
  count.heapBytes =
      static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  count.heapBytes = static_cast<long long>(info.uordblks + info.hblkhd);
#endif
  return count;
}

class Driver : public QObject {
 public:
  explicit Driver(Options options) : options_(options) {}

  void begin() {
    QWidget* form = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->objectName() == QLatin1String(window::Form1.name) &&
          widget->isVisible())
        form = widget;
    if (!form) {
      // The window is shown after the application exists; look again.
      if (++lookups_ > 1000) finish(5, "the main window did not appear");
      QTimer::singleShot(1, this, [this] { begin(); });
      return;
    }
    for (const window::DayButton& day : window::dayButtons) {
      auto* button = form->findChild<QAbstractButton*>(QString::fromUtf8(
          day.control.data(), static_cast<qsizetype>(day.control.size())));
      if (!button) finish(5, "a day button is missing");
      days_.push_back({button, window::findEntry(day.control)});
    }
    exitButton_ =
        form->findChild<QAbstractButton*>(QStringLiteral("cmdkeluar"));
    resultBox_ = form->findChild<QLineEdit*>(
        QString::fromLatin1(window::resultBox.data(),
                            static_cast<qsizetype>(window::resultBox.size())));
    if (!exitButton_ || !resultBox_)
      finish(5, "the exit button or the result box is missing");
    target_ = options_.warmup;
    step();
  }

 private:
  struct DayButton {
    QAbstractButton* button;
    const timetable::Entry* entry;
  };

  // One batch of presses, then back to the event loop (paints, deferred
  // deletes) before the next.
  void step() {
    for (long i = 0; i < pressBatch && pressed_ < target_; ++i, ++pressed_) {
      seed_ = seed_ * 1103515245u + 12345u;
      const DayButton& day = days_[(seed_ >> 16) % days_.size()];
      day.button->click();
      last_ = day.entry;
      if (options_.questionEvery > 0 && pressed_ % options_.questionEvery == 0)
        askAndCancel();
      if (options_.leak != Leak::none && pressed_ % options_.leakEvery == 0)
        leakOne();
    }
    if (pressed_ < target_) {
      QTimer::singleShot(0, this, [this] { step(); });
      return;
    }
    if (!measuring_) {
      // Warm-up done: caches that fill once (fonts, the box's icon) are full.
      measuring_ = true;
      before_ = countResources();
      target_ = pressed_ + options_.presses;
      QTimer::singleShot(0, this, [this] { step(); });
      return;
    }
    // Let the last paints and deferred deletes run before counting.
    QTimer::singleShot(0, this, [this] { conclude(); });
  }

  void askAndCancel() {
    bool answered = false;
    answerWhenShown(answered, 0);
    exitButton_->click();  // returns once the question is answered
    if (!answered) finish(5, "the exit question did not come");
    ++questions_;
  }

  void answerWhenShown(bool& answered, int attempt) {
    QTimer::singleShot(0, this, [this, &answered, attempt] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        if (attempt > 1000) finish(5, "the exit question did not appear");
        answerWhenShown(answered, attempt + 1);
        return;
      }
      const std::u16string_view prompt = timetable::exitQuestion.prompt;
      if (box->windowTitle() !=
              QString::fromUtf16(timetable::exitQuestion.title.data(),
                                 static_cast<qsizetype>(
                                     timetable::exitQuestion.title.size())) ||
          box->text() !=
              QString::fromUtf16(prompt.data(),
                                 static_cast<qsizetype>(prompt.size())))
        finish(5, "a box other than the exit question came");
      QAbstractButton* cancel = box->button(QMessageBox::Cancel);
      if (!cancel) finish(5, "the exit question has no Cancel button");
      answered = true;
      cancel->click();
    });
  }

  // Deliberately never released: the control cases that show the count
  // catches each kind of leak.
  void leakOne() {
    switch (options_.leak) {
      case Leak::widget:
        new QWidget;
        break;
      case Leak::fd:
        (void)open("/dev/null", O_RDONLY);
        break;
      case Leak::memory: {
        void* block = std::malloc(8192);
        std::memset(block, 1, 8192);
        leaked_ = block;  // keep the optimiser from dropping it
        break;
      }
      case Leak::none:
        break;
    }
  }

  [[noreturn]] void conclude() {
    const ResourceCount after = countResources();
    std::printf("presses=%ld questions=%ld\nbefore: %s\nafter:  %s\n",
                options_.presses, questions_, before_.describe().c_str(),
                after.describe().c_str());
    std::string grown;
    if (after.widgets - before_.widgets > widgetNoise) grown += " widget";
    if (after.fds - before_.fds > fdNoise) grown += " fd";
    if (after.heapBytes - before_.heapBytes > heapNoise) grown += " memory";
#ifdef JADWAL_SOAK_UNDER_ASAN
    // Everything the window still uses is reachable; anything else is lost.
    if (__lsan_do_recoverable_leak_check() != 0) grown += " lsan";
#endif
    if (!grown.empty()) finish(3, "grown:" + grown);
    if (resultBox_->text() !=
        QString::fromUtf16(last_->text.data(),
                           static_cast<qsizetype>(last_->text.size())))
      finish(4, "the result box does not hold the last pressed text");
    finish(0, "clean");
  }

  Options options_;
  std::vector<DayButton> days_;
  QAbstractButton* exitButton_ = nullptr;
  QLineEdit* resultBox_ = nullptr;
  const timetable::Entry* last_ = nullptr;
  long pressed_ = 0;
  long target_ = 0;
  long questions_ = 0;
  int lookups_ = 0;
  bool measuring_ = false;
  ResourceCount before_;
  unsigned seed_ = 20240901u;
  void* volatile leaked_ = nullptr;
};

// Set by main before the runtime starts Qt; Qt's start-up hook, which
// brings the driver in, takes no argument of its own.
Options startOptions;

void startDriver() {
  auto* driver = new Driver(startOptions);
  driver->setParent(QCoreApplication::instance());
  QTimer::singleShot(0, driver, [driver] { driver->begin(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

int main(int argc, char** argv) {
  startOptions = parse(argc, argv);
  platform::start(window::project);
}
