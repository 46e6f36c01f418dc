// jadwal_soak.exe: jadwal's own window, runtime and handlers, with a second
// thread that presses its buttons through the buttons themselves (BM_CLICK:
// mouse down and up, BN_CLICKED, the runtime's dispatch, the handler) and
// answers each exit question with its Cancel button. Counts what the process
// holds after a warm-up and again at the end, and checks that the result
// box holds the last pressed text.
//
//   jadwal_soak.exe [--presses N] [--question-every N] [--warmup N]
//                   [--leak gdi|user|icon|handle|memory]
//
// Exit code 0: clean; 3: something grew beyond noise; 4: wrong result text;
// 5: the window or a question did not behave. --leak makes the driver leak
// one object of that kind every few presses, to show the count catches it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/layout.h"
#include "tests/soak/soak_options.h"
#include "tests/soak/win32/resource_count.h"
#include "timetable/timetable.h"
#include "window/form1.h"
#include "window/handlers.h"
#include "window/project.h"

namespace {

using namespace jadwal;

enum class Leak { none, gdi, user, icon, handle, memory };

using Options = soak::Options<Leak>;

// Growth that is still noise: caches that fill once, heap slack. Wine's own
// GDI objects grow by a few over a long run (seen here: about 7 around the
// first exit questions, whether 22 or 220 are asked, and 1 to 2 for each
// 20,000 presses); a leak of the program's grows with the presses and the
// questions, and the leak controls leak one object for every ten presses.
constexpr long gdiNoise = 32;
constexpr long userNoise = 2;
constexpr long handleNoise = 8;
constexpr long long privateNoise = 1024 * 1024;

// Presses queued at once: enough that the loop runs them back to back, as
// when someone clicks fast, few enough to repaint often.
constexpr long pressBatch = 20;

Options parse(int argc, char** argv) {
  return soak::parseOptions<Leak>(argc, argv,
                                  {{"gdi", Leak::gdi},
                                   {"user", Leak::user},
                                   {"icon", Leak::icon},
                                   {"handle", Leak::handle},
                                   {"memory", Leak::memory}});
}

[[noreturn]] void finish(int code, const char* message) {
  std::printf("%s\n", message);
  std::fflush(stdout);
  ExitProcess(static_cast<UINT>(code));
}

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Sleep(1);
  }
  return true;
}

std::u16string windowText(HWND window) {
  std::u16string text(
      static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  const int length =
      GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                     static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(std::max(length, 0)));
  return text;
}

std::u16string className(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  std::u16string text(reinterpret_cast<const char16_t*>(name));
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

BOOL CALLBACK collectWindow(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

std::vector<HWND> threadWindows(DWORD thread) {
  std::vector<HWND> windows;
  EnumThreadWindows(thread, collectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

std::vector<HWND> children(HWND parent) {
  std::vector<HWND> windows;
  EnumChildWindows(parent, collectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

constexpr LPARAM settleMark = 0x50414B;

// Written by the GUI thread's message hook, read by the driver; a hook
// procedure gets no context of its own.
std::atomic<WPARAM> handledSequence{0};

LRESULT CALLBACK watchLoop(int code, WPARAM removed, LPARAM message) {
  const auto* msg = reinterpret_cast<const MSG*>(message);
  if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_NULL &&
      msg->lParam == settleMark)
    handledSequence.store(msg->wParam);
  return CallNextHookEx(nullptr, code, removed, message);
}

struct DayButton {
  HWND window;
  const timetable::Entry* entry;
};

class Driver {
 public:
  Driver(Options options, DWORD guiThread)
      : options_(options), guiThread_(guiThread) {}

  [[noreturn]] void run() {
    findWindow();
    if (!SetWindowsHookExW(WH_GETMESSAGE, watchLoop, nullptr, guiThread_))
      finish(5, "cannot watch the message loop");
    long pressed = 0;
    auto pressSome = [&](long count) {
      for (long i = 0; i < count; ++i, ++pressed) {
        press();
        if (pressed % pressBatch == pressBatch - 1) settle();
        if (options_.questionEvery > 0 && pressed % options_.questionEvery == 0)
          askAndCancel();
        if (options_.leak != Leak::none && pressed % options_.leakEvery == 0)
          leakOne();
      }
      settle();
    };
    // Caches that fill once (fonts, the message box's icon) fill here.
    pressSome(options_.warmup);
    const soak::ResourceCount before = soak::countResources();
    const auto started = std::chrono::steady_clock::now();
    pressSome(options_.presses);
    const double seconds = std::chrono::duration<double>(
                               std::chrono::steady_clock::now() - started)
                               .count();
    const soak::ResourceCount after = soak::countResources();
    std::printf(
        "presses=%ld questions=%ld seconds=%.1f\nbefore: %s\nafter:  %s\n",
        options_.presses, questions_, seconds, before.describe().c_str(),
        after.describe().c_str());

    std::string grown;
    if (after.gdiObjects - before.gdiObjects > gdiNoise) grown += " gdi";
    if (after.userObjects - before.userObjects > userNoise) grown += " user";
    if (after.kernelHandles - before.kernelHandles > handleNoise)
      grown += " handle";
    if (after.privateBytes - before.privateBytes > privateNoise)
      grown += " memory";
    if (!grown.empty()) finish(3, ("grown:" + grown).c_str());

    if (resultText() != last_->text)
      finish(4, "the result box does not hold the last pressed text");
    finish(0, "clean");
  }

 private:
  void findWindow() {
    const std::u16string caption(window::Form1.caption);
    HWND main = nullptr;
    const bool found = waitFor(
        [&] {
          for (HWND candidate : threadWindows(guiThread_))
            if (IsWindowVisible(candidate) && windowText(candidate) == caption)
              main = candidate;
          return main != nullptr;
        },
        std::chrono::seconds(30));
    if (!found) finish(5, "the main window did not appear");
    main_ = main;
    std::vector<DayButton> secondSlots;
    for (HWND child : children(main)) {
      const std::u16string kind = className(child);
      if (kind == u"edit") {
        resultBox_ = child;
        continue;
      }
      if (kind != u"button") continue;
      const std::u16string text = windowText(child);
      if (text == u"&KELUAR") {
        exitButton_ = child;
        continue;
      }
      for (const window::DayButton& day : window::dayButtons) {
        if (platform::findControl(window::Form1, day.control)->caption != text)
          continue;
        if (day.slot == timetable::Slot::second)
          secondSlots.push_back({child, nullptr});
        else
          days_.push_back({child, window::findEntry(day.control)});
        break;
      }
    }
    // The two "Jam ke 2" buttons share a caption: Monday's is the upper one.
    std::sort(secondSlots.begin(), secondSlots.end(), [](auto& a, auto& b) {
      RECT ra, rb;
      GetWindowRect(a.window, &ra);
      GetWindowRect(b.window, &rb);
      return ra.top < rb.top;
    });
    if (secondSlots.size() == 2) {
      secondSlots[0].entry = window::findEntry("cmdsenin2");
      secondSlots[1].entry = window::findEntry("cmdrabu2");
      days_.insert(days_.end(), secondSlots.begin(), secondSlots.end());
    }
    if (days_.size() != timetable::entries.size() || !exitButton_ ||
        !resultBox_)
      finish(5,
             "the window does not have its nine day buttons, exit button "
             "and result box");
  }

  // Posted, so that each press comes through the program's own message loop
  // like a real click; `settle` waits until the loop has handled them all.
  void press() {
    // A fixed pseudo-random order, so that the same button comes twice in a
    // row now and then, and every run presses the same sequence.
    seed_ = seed_ * 1103515245u + 12345u;
    const DayButton& button = days_[(seed_ >> 16) % days_.size()];
    if (!PostMessageW(button.window, BM_CLICK, 0, 0))
      finish(5, "a press could not be posted");
    last_ = button.entry;
  }

  // A sent message would jump the queue; a posted WM_NULL carrying a
  // sequence number comes out of the loop after every press before it.
  void settle() {
    const WPARAM sequence = ++posted_;
    PostMessageW(main_, WM_NULL, sequence, settleMark);
    if (!waitFor([&] { return handledSequence.load() >= sequence; },
                 std::chrono::seconds(30)))
      finish(5, "the message loop stopped handling presses");
  }

  void askAndCancel() {
    PostMessageW(exitButton_, BM_CLICK, 0, 0);
    HWND box = nullptr;
    const std::u16string title(timetable::exitQuestion.title);
    const bool shown = waitFor(
        [&] {
          for (HWND candidate : threadWindows(guiThread_))
            if (candidate != main_ && IsWindowVisible(candidate) &&
                className(candidate) == u"#32770" &&
                windowText(candidate) == title)
              box = candidate;
          return box != nullptr;
        },
        std::chrono::seconds(10));
    if (!shown) finish(5, "the exit question did not appear");
    HWND cancel = GetDlgItem(box, IDCANCEL);
    if (!cancel) finish(5, "the exit question has no Cancel button");
    SendMessageW(cancel, BM_CLICK, 0, 0);
    if (!waitFor([&] { return !IsWindow(box); }, std::chrono::seconds(10)))
      finish(5, "the exit question stayed after Cancel");
    ++questions_;
  }

  std::u16string resultText() {
    const auto length = SendMessageW(resultBox_, WM_GETTEXTLENGTH, 0, 0);
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const auto copied = SendMessageW(resultBox_, WM_GETTEXT, text.size(),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return text;
  }

  // Deliberately never released: the control cases that show the count
  // catches each kind of leak.
  void leakOne() {
    switch (options_.leak) {
      case Leak::gdi:
        CreateSolidBrush(RGB(1, 2, 3));
        break;
      case Leak::user:
        CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                        nullptr, nullptr, nullptr);
        break;
      case Leak::icon:
        CopyIcon(
            LoadIconW(nullptr, MAKEINTRESOURCEW(32512)));  // IDI_APPLICATION
        break;
      case Leak::handle:
        CreateEventW(nullptr, TRUE, FALSE, nullptr);
        break;
      case Leak::memory:
        std::memset(HeapAlloc(GetProcessHeap(), 0, 8192), 1, 8192);
        break;
      case Leak::none:
        break;
    }
  }

  Options options_;
  DWORD guiThread_;
  HWND main_ = nullptr;
  HWND exitButton_ = nullptr;
  HWND resultBox_ = nullptr;
  std::vector<DayButton> days_;
  const timetable::Entry* last_ = nullptr;
  unsigned seed_ = 20240901u;
  WPARAM posted_ = 0;
  long questions_ = 0;
};

DWORD WINAPI driverThread(void* driver) { static_cast<Driver*>(driver)->run(); }

// The driver's thread; the process ends inside it, so it is never joined.
class Thread {
 public:
  Thread(LPTHREAD_START_ROUTINE routine, void* argument)
      : handle_(CreateThread(nullptr, 0, routine, argument, 0, nullptr)) {}
  ~Thread() {
    if (handle_) CloseHandle(handle_);
  }
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  HANDLE handle_;
};

}  // namespace

int main(int argc, char** argv) {
  Driver driver(parse(argc, argv), GetCurrentThreadId());
  Thread thread(driverThread, &driver);
  if (!thread) return 5;
  platform::start(window::project);
}
