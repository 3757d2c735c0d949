// kwad-arrow-latency WINDOW AX AY BX BY COUNT: how long a window takes to
// draw the pointer's arrow at its new place once the pointer has moved.
//
// The pointer is moved COUNT times, between the root positions A and B in
// turn, each time after a pause of 40 to 240 ms (the same pauses every run),
// so that the program has come to rest before the move and the moves fall
// at every phase of its frames. A move's latency runs from the moment the
// move has been sent to the X server to the first damage to WINDOW (the X
// DAMAGE extension, every drawing reported) that covers the pointer's new
// place: the arrow drawn there.
//
// Prints one latency a line in ms, or "missed" for a move that drew nothing
// there within a second. Exit 0; 2 on bad arguments, no display or no DAMAGE.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

namespace {

constexpr int64_t kNsPerMs = 1'000'000;
constexpr int64_t kGiveUp_ns = 1000 * kNsPerMs;

int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepNs(int64_t ns) {
  timespec span{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  while (nanosleep(&span, &span) != 0 && errno == EINTR) {
  }
}

bool ParseLong(const char* text, long& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 0);
  return end != text && *end == '\0' && errno == 0;
}

struct Point {
  int x = 0;
  int y = 0;
};

// Events already in: what earlier moves drew.
void Drain(Display* display) {
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

// Waits for damage covering `at` (window coordinates); the time it came, or
// -1 after kGiveUp_ns.
int64_t AwaitDamageAt(Display* display, int damage_event, Point at, int64_t since) {
  const int fd = ConnectionNumber(display);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != damage_event + XDamageNotify) continue;
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      const XRectangle& area = damage.area;
      if (at.x >= area.x && at.x < area.x + area.width && at.y >= area.y &&
          at.y < area.y + area.height) {
        return MonotonicNs();
      }
    }
    const int64_t left = since + kGiveUp_ns - MonotonicNs();
    if (left <= 0) return -1;
    pollfd watch{fd, POLLIN, 0};
    poll(&watch, 1, static_cast<int>(left / kNsPerMs) + 1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  long values[6];
  bool ok = argc == 7;
  for (int i = 0; ok && i < 6; ++i) ok = ParseLong(argv[i + 1], values[i]);
  if (!ok || values[5] <= 0) {
    std::fprintf(stderr, "usage: kwad-arrow-latency WINDOW AX AY BX BY COUNT\n");
    return 2;
  }
  const auto window = static_cast<Window>(values[0]);
  const Point targets[2] = {{static_cast<int>(values[1]), static_cast<int>(values[2])},
                            {static_cast<int>(values[3]), static_cast<int>(values[4])}};
  const long count = values[5];

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "kwad-arrow-latency: cannot open the display\n");
    return 2;
  }
  int damage_event = 0;
  int damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "kwad-arrow-latency: the X server has no DAMAGE extension\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  int origin_x = 0;
  int origin_y = 0;
  Window child = 0;
  XTranslateCoordinates(display, window, root, 0, 0, &origin_x, &origin_y, &child);
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);

  std::mt19937 pauses(20240601);
  std::uniform_int_distribution<int64_t> pause_ns(40 * kNsPerMs, 240 * kNsPerMs);
  for (long i = 0; i < count; ++i) {
    SleepNs(pause_ns(pauses));
    Drain(display);
    const Point to = targets[i % 2];
    XWarpPointer(display, None, root, 0, 0, 0, 0, to.x, to.y);
    XFlush(display);
    const int64_t sent = MonotonicNs();
    const int64_t drawn =
        AwaitDamageAt(display, damage_event, {to.x - origin_x, to.y - origin_y}, sent);
    if (drawn < 0) {
      std::puts("missed");
    } else {
      std::printf("%.3f\n", static_cast<double>(drawn - sent) / kNsPerMs);
    }
  }
  XCloseDisplay(display);
  return 0;
}
