// Measures a windowed program as the X server sees it.
//
//   jadwal_bench_xprobe --title CAPTION [--quiet-ms N] [--timeout-ms N]
//       [--pointer X,Y] [--click X,Y ...] [--clicks N] [--watch X,Y,W,H]
//       -- COMMAND ARGS...
//
// Moves the pointer to --pointer (screen coordinates), if given, launches
// COMMAND and records every XDamage rectangle the server reports on the
// root window (which covers all drawing into any window) with a monotonic
// clock. Start-up is the time from just before the launch to the last
// damage inside the window titled CAPTION, once that window has stayed
// unchanged for --quiet-ms; the first complete paint is the time by which
// every pixel of the window has been drawn at least once. The pixels
// damaged inside the window until the last damage
// are summed (a region drawn twice counts twice), which shows how often the
// program sent its window to the server. Then it reads the process's VmRSS;
// then, for
// --clicks rounds, it presses and releases the left button at the --click
// points in turn (client coordinates, through XTEST) and measures from the
// release to the last damage inside the --watch rectangle (client
// coordinates). Prints one JSON object; the process is killed at the end.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point origin, Clock::time_point when) {
  return std::chrono::duration<double, std::milli>(when - origin).count();
}

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  bool intersects(const Rect& other) const {
    return x < other.x + other.width && other.x < x + width &&
           y < other.y + other.height && other.y < y + height;
  }
  Rect offset(int dx, int dy) const { return {x + dx, y + dy, width, height}; }
  long long overlap(const Rect& other) const {
    const int w =
        std::min(x + width, other.x + other.width) - std::max(x, other.x);
    const int h =
        std::min(y + height, other.y + other.height) - std::max(y, other.y);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
  }
};

struct Point {
  int x = 0, y = 0;
};

struct Options {
  std::string title;
  int quietMs = 800;
  int timeoutMs = 30000;
  std::optional<Point> pointer;
  std::vector<Point> clickPoints;
  int clicks = 0;
  Rect watch;
  bool trace = false;  // list every damage on stderr
  std::vector<char*> command;
};

// Thrown so that the launched program is killed on the way out.
struct Failure {
  std::string message;
};

[[noreturn]] void fail(const std::string& message) { throw Failure{message}; }

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* {
      if (i + 1 >= argc) fail("missing value after " + arg);
      return argv[++i];
    };
    if (arg == "--") {
      for (++i; i < argc; ++i) options.command.push_back(argv[i]);
      break;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--title") {
      options.title = value();
    } else if (arg == "--quiet-ms") {
      options.quietMs = std::atoi(value());
    } else if (arg == "--timeout-ms") {
      options.timeoutMs = std::atoi(value());
    } else if (arg == "--clicks") {
      options.clicks = std::atoi(value());
    } else if (arg == "--pointer") {
      Point point;
      if (std::sscanf(value(), "%d,%d", &point.x, &point.y) != 2)
        fail("--pointer wants X,Y");
      options.pointer = point;
    } else if (arg == "--click") {
      Point point;
      if (std::sscanf(value(), "%d,%d", &point.x, &point.y) != 2)
        fail("--click wants X,Y");
      options.clickPoints.push_back(point);
    } else if (arg == "--watch") {
      Rect& r = options.watch;
      if (std::sscanf(value(), "%d,%d,%d,%d", &r.x, &r.y, &r.width,
                      &r.height) != 4)
        fail("--watch wants X,Y,W,H");
    } else {
      fail("unknown argument " + arg);
    }
  }
  if (options.title.empty() || options.command.empty())
    fail("usage: --title CAPTION [options] -- COMMAND ARGS...");
  if (options.clicks > 0 && options.clickPoints.empty())
    fail("--clicks needs at least one --click");
  options.command.push_back(nullptr);
  return options;
}

// Windows come and go while the probe looks at them; a request about one
// that is gone is not an error here.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};

struct Damage {
  Clock::time_point when;
  Rect area;  // root coordinates
};

class Probe {
 public:
  Probe() : display_(XOpenDisplay(nullptr)) {
    if (!display_) fail("cannot open the X display");
    XSetErrorHandler(ignoreXErrors);
    Display* d = display_.get();
    root_ = DefaultRootWindow(d);
    int error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(d, &damageEvent_, &error))
      fail("the X server has no DAMAGE extension");
    if (!XTestQueryExtension(d, &error, &error, &major, &minor))
      fail("the X server has no XTEST extension");
    damage_ = XDamageCreate(d, root_, XDamageReportRawRectangles);
    netWmName_ = XInternAtom(d, "_NET_WM_NAME", False);
    utf8_ = XInternAtom(d, "UTF8_STRING", False);
    XSync(d, False);
    // A new damage object first reports the whole screen: not a drawing.
    pump(0);
    damages_.clear();
  }
  ~Probe() {
    if (damage_) XDamageDestroy(display_.get(), damage_);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  // Reads what the server has sent, waiting at most `waitMs` for the first.
  void pump(int waitMs) {
    Display* d = display_.get();
    if (XPending(d) == 0) {
      pollfd fd{ConnectionNumber(d), POLLIN, 0};
      poll(&fd, 1, waitMs);
    }
    while (XPending(d) > 0) {
      XEvent event;
      XNextEvent(d, &event);
      if (event.type == damageEvent_ + XDamageNotify) {
        const auto& notify = reinterpret_cast<XDamageNotifyEvent&>(event);
        damages_.push_back({Clock::now(),
                            {notify.area.x, notify.area.y, notify.area.width,
                             notify.area.height}});
      }
    }
  }

  std::optional<Window> findWindow(const std::string& title) {
    return search(root_, title, 0);
  }

  // The window's area in root coordinates, or nullopt once it is gone.
  std::optional<Rect> areaOf(Window window) {
    Display* d = display_.get();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, window, &attributes)) return std::nullopt;
    if (attributes.map_state != IsViewable) return std::nullopt;
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, window, root_, 0, 0, &x, &y, &child);
    return Rect{x, y, attributes.width, attributes.height};
  }

  // The time of the last damage inside `area` since `from`, if any.
  std::optional<Clock::time_point> lastDamage(const Rect& area,
                                              Clock::time_point from) const {
    std::optional<Clock::time_point> last;
    for (const Damage& damage : damages_)
      if (damage.when >= from && damage.area.intersects(area))
        last = damage.when;
    return last;
  }
  // The pixels damaged inside `area` from `from` to `to`, each time counted.
  long long damagedPixels(const Rect& area, Clock::time_point from,
                          Clock::time_point to) const {
    long long pixels = 0;
    for (const Damage& damage : damages_)
      if (damage.when >= from && damage.when <= to)
        pixels += damage.area.overlap(area);
    return pixels;
  }

  // The time by which the damage since `from` has covered every pixel of
  // `area` at least once, if it has by `to`.
  std::optional<Clock::time_point> firstCovered(const Rect& area,
                                                Clock::time_point from,
                                                Clock::time_point to) const {
    const auto width = static_cast<std::size_t>(area.width);
    std::vector<char> drawn(width * static_cast<std::size_t>(area.height), 0);
    std::size_t left = drawn.size();
    for (const Damage& damage : damages_) {
      if (damage.when < from || damage.when > to) continue;
      const Rect& d = damage.area;
      const int x0 = std::max(d.x, area.x) - area.x;
      const int y0 = std::max(d.y, area.y) - area.y;
      const int x1 = std::min(d.x + d.width, area.x + area.width) - area.x;
      const int y1 = std::min(d.y + d.height, area.y + area.height) - area.y;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          char& pixel = drawn[static_cast<std::size_t>(y) * width +
                              static_cast<std::size_t>(x)];
          if (!pixel) {
            pixel = 1;
            --left;
          }
        }
      if (left == 0) return damage.when;
    }
    return std::nullopt;
  }

  // Waits until `area` has had no damage for `quietMs` after at least one
  // damage since `from`; returns the last one, or nullopt on time-out.
  std::optional<Clock::time_point> waitQuiet(const Rect& area,
                                             Clock::time_point from,
                                             int quietMs, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
      pump(10);
      const auto last = lastDamage(area, from);
      if (last && Clock::now() - *last >= std::chrono::milliseconds(quietMs))
        return last;
    }
    return std::nullopt;
  }

  void trace(Clock::time_point origin) const {
    for (const Damage& damage : damages_)
      std::fprintf(stderr, "%9.3f ms  %4d,%4d %4dx%4d\n",
                   millisecondsSince(origin, damage.when), damage.area.x,
                   damage.area.y, damage.area.width, damage.area.height);
  }

  void moveTo(int x, int y) {
    XTestFakeMotionEvent(display_.get(), -1, x, y, CurrentTime);
    XSync(display_.get(), False);
  }
  void button(bool press) {
    XTestFakeButtonEvent(display_.get(), 1, press ? True : False, CurrentTime);
    XSync(display_.get(), False);
  }

 private:
  std::string titleOf(Window window) {
    Display* d = display_.get();
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(d, window, netWmName_, 0, 1024, False, utf8_, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      title.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
      if (!title.empty()) return title;
    }
    char* name = nullptr;
    if (XFetchName(d, window, &name) && name) {
      title = name;
      XFree(name);
    }
    return title;
  }

  std::optional<Window> search(Window parent, const std::string& title,
                               int depth) {
    Display* d = display_.get();
    Window rootReturn, parentReturn;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, parent, &rootReturn, &parentReturn, &children, &count))
      return std::nullopt;
    std::unique_ptr<Window, int (*)(void*)> owned(children, XFree);
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (!XGetWindowAttributes(d, children[i], &attributes) ||
          attributes.map_state != IsViewable)
        continue;
      if (titleOf(children[i]) == title) return children[i];
      if (depth < 2)
        if (auto found = search(children[i], title, depth + 1)) return found;
    }
    return std::nullopt;
  }

  std::unique_ptr<Display, DisplayCloser> display_;
  Window root_ = 0;
  int damageEvent_ = 0;
  ::Damage damage_ = 0;
  Atom netWmName_ = None;
  Atom utf8_ = None;
  std::vector<Damage> damages_;
};

long statusKib(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field + ":", 0) == 0)
      return std::atol(line.c_str() + field.size() + 1);
  return -1;
}

// CPU time the process's threads have run, from the scheduler's own
// accounting in nanoseconds: unlike the wall clock, it hardly moves with
// the load of other processes on the machine.
double cpuMilliseconds(pid_t pid) {
  double total = 0;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double runNanoseconds = 0;
    if (schedstat >> runNanoseconds) total += runNanoseconds / 1e6;
  }
  return total;
}

// The launched program; killed and reaped when the probe is done with it.
class Child {
 public:
  explicit Child(std::vector<char*>& command) {
    pid_ = fork();
    if (pid_ < 0) fail("fork failed");
    if (pid_ == 0) {
      dup2(STDERR_FILENO, STDOUT_FILENO);  // stdout carries the JSON
      execvp(command[0], command.data());
      std::perror("exec");
      _exit(127);
    }
  }
  ~Child() {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }
  bool running() {
    int status = 0;
    return waitpid(pid_, &status, WNOHANG) == 0;
  }

 private:
  pid_t pid_ = -1;
};

}  // namespace

int measure(Options& options);

int main(int argc, char** argv) {
  try {
    Options options = parse(argc, argv);
    return measure(options);
  } catch (const Failure& failure) {
    std::fprintf(stderr, "jadwal_bench_xprobe: %s\n", failure.message.c_str());
    return 2;
  }
}

int measure(Options& options) {
  Probe probe;
  if (options.pointer) probe.moveTo(options.pointer->x, options.pointer->y);
  const auto launch = Clock::now();
  const auto deadline = launch + std::chrono::milliseconds(options.timeoutMs);
  std::optional<Window> window;
  std::optional<Clock::time_point> mapped;
  std::string json;
  {
    Child child(options.command);
    while (!window) {
      if (Clock::now() > deadline)
        fail("no window titled \"" + options.title + "\"");
      if (!child.running()) fail("the program ended before showing its window");
      probe.pump(5);
      window = probe.findWindow(options.title);
    }
    mapped = Clock::now();
    std::optional<Rect> area = probe.areaOf(*window);
    if (!area) fail("the window vanished");
    const auto lastPaint =
        probe.waitQuiet(*area, launch, options.quietMs, options.timeoutMs);
    area = probe.areaOf(*window);  // the window manager may have moved it
    if (!lastPaint || !area) fail("the window never settled");
    const long long damagedUp = probe.damagedPixels(*area, launch, *lastPaint);
    const auto firstPaint = probe.firstCovered(*area, launch, *lastPaint);
    if (!firstPaint) fail("the window was never drawn whole");
    const long rssUp = statusKib(child.pid(), "VmRSS");
    const double cpuUp = cpuMilliseconds(child.pid());

    std::string clicks;
    const Rect watch = options.watch.offset(area->x, area->y);
    for (int i = 0; i < options.clicks; ++i) {
      const Point point = options.clickPoints[static_cast<std::size_t>(i) %
                                              options.clickPoints.size()];
      auto mark = Clock::now();
      probe.moveTo(area->x + point.x, area->y + point.y);
      probe.waitQuiet(*area, mark, 100, 300);  // hover looks, if any
      mark = Clock::now();
      probe.button(true);
      probe.waitQuiet(*area, mark, 100, 300);  // the pressed look
      const auto release = Clock::now();
      probe.button(false);
      const auto shown = probe.waitQuiet(watch, release, 150, 5000);
      if (!shown) fail("click " + std::to_string(i) + " changed nothing");
      if (!clicks.empty()) clicks += ", ";
      char figure[32];
      std::snprintf(figure, sizeof figure, "%.3f",
                    millisecondsSince(release, *shown));
      clicks += figure;
    }
    const long hwm = statusKib(child.pid(), "VmHWM");
    if (options.trace) probe.trace(launch);
    char buffer[512];
    std::snprintf(
        buffer, sizeof buffer,
        "{\"pid\": %d, \"mapped_ms\": %.3f, "
        "\"first_paint_ms\": %.3f, "
        "\"startup_ms\": %.3f, \"cpu_up_ms\": %.3f, \"rss_up_kib\": %ld, "
        "\"hwm_kib\": %ld, \"damaged_up_px\": %lld, "
        "\"window\": [%d, %d, %d, %d], ",
        static_cast<int>(child.pid()), millisecondsSince(launch, *mapped),
        millisecondsSince(launch, *firstPaint),
        millisecondsSince(launch, *lastPaint), cpuUp, rssUp, hwm, damagedUp,
        area->x, area->y, area->width, area->height);
    json = std::string(buffer) + "\"clicks_ms\": [" + clicks + "]}";
  }
  // Gone before the next round looks for a window with the same title.
  const auto gone = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < gone && probe.areaOf(*window)) probe.pump(10);
  std::printf("%s\n", json.c_str());
  return 0;
}
