// kwad-pointer-floor each-frame|on-move SECONDS: the cheapest a window can
// be that draws an arrow-sized square where the X pointer is, for SECONDS.
// bench/sdl/run.sh moves the pointer over it as over the game, so the
// game's CPU while the pointer moves reads beside what any program pays
// to draw it that way on the same machine.
//
//   each-frame  sleeps to each frame of a 70.086 Hz grid on CLOCK_MONOTONIC,
//               reads what the connection has, and when the pointer moved
//               draws the square at its last place: as a program that polls
//               the mouse once a frame draws it (the game's way).
//   on-move     sleeps on the connection and draws at each move.
//
// A 1280 x 960 window (the size the game picks on the benchmark's screen),
// black, drawn through a MIT-SHM picture of the window's size as the game's
// window host draws: the old and the new place of the square put as one
// rectangle, or two when they lie apart, the last asking for a completion.
// The window's title is "kwad pointer floor". Prints "ready" once it is
// shown. Exit 0; 2 on bad arguments, no display or no usable MIT-SHM.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "floor_program.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 960;
constexpr int kSquare = 64;  // the 16 x 16 arrow block at 4x
constexpr uint32_t kWhite = 0xFFFFFFu;

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

// Clipped to the window.
Rect SquareAt(int x, int y) {
  return {x, y, std::clamp(kWidth - x, 0, kSquare), std::clamp(kHeight - y, 0, kSquare)};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Union(const Rect& a, const Rect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

class FloorWindow {
 public:
  bool Open();
  // Moves the square to (x, y) and shows the change.
  void DrawAt(int x, int y);
  Display* display() const { return display_; }

 private:
  void Fill(const Rect& r, uint32_t colour);

  Display* display_ = nullptr;
  ::Window window_ = 0;
  GC gc_ = nullptr;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  Rect shown_{};  // where the square is drawn; empty before the first move
  unsigned long put_serial_ = 0;
};

bool FloorWindow::Open() {
  display_ = XOpenDisplay(nullptr);
  if (display_ == nullptr || !XShmQueryExtension(display_)) return false;
  const int screen = DefaultScreen(display_);
  Visual* visual = DefaultVisual(display_, screen);
  if (DefaultDepth(display_, screen) != 24 || visual->red_mask != 0xFF0000) return false;
  window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, kWidth, kHeight, 0, 0,
                                BlackPixel(display_, screen));
  XStoreName(display_, window_, "kwad pointer floor");
  const long pid = getpid();
  XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
  XSelectInput(display_, window_, PointerMotionMask | ExposureMask);
  image_ = XShmCreateImage(display_, visual, 24, ZPixmap, nullptr, &segment_, kWidth, kHeight);
  if (image_ == nullptr || image_->bits_per_pixel != 32) return false;
  segment_.shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * kHeight, IPC_CREAT | 0600);
  if (segment_.shmid < 0) return false;
  segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  const bool attached =
      segment_.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(display_, &segment_) != 0;
  XSync(display_, False);
  shmctl(segment_.shmid, IPC_RMID, nullptr);  // gone once both let go
  if (!attached) return false;
  std::memset(image_->data, 0, static_cast<size_t>(image_->bytes_per_line) * kHeight);
  gc_ = XCreateGC(display_, window_, 0, nullptr);
  XMapWindow(display_, window_);
  XEvent event;
  do XNextEvent(display_, &event);
  while (event.type != Expose);
  return true;
}

void FloorWindow::Fill(const Rect& r, uint32_t colour) {
  const int pitch = image_->bytes_per_line / 4;
  uint32_t* pixels = reinterpret_cast<uint32_t*>(image_->data);
  for (int y = r.y; y < r.y + r.h; ++y) std::fill_n(pixels + y * pitch + r.x, r.w, colour);
}

void FloorWindow::DrawAt(int x, int y) {
  const Rect next = SquareAt(std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
  // The server may still be reading the picture for the last put.
  if (put_serial_ != 0 && LastKnownRequestProcessed(display_) < put_serial_) {
    XSync(display_, False);
  }
  Fill(shown_, 0);
  Fill(next, kWhite);
  Rect puts[2] = {next, shown_};
  int count = shown_.w == 0 ? 1 : 2;
  if (count == 2 && Overlap(next, shown_)) {
    puts[0] = Union(next, shown_);
    count = 1;
  }
  for (int i = 0; i < count; ++i) {
    const bool last = i + 1 == count;
    if (last) put_serial_ = NextRequest(display_);
    XShmPutImage(display_, window_, gc_, image_, puts[i].x, puts[i].y, puts[i].x, puts[i].y,
                 static_cast<unsigned>(puts[i].w), static_cast<unsigned>(puts[i].h),
                 last ? True : False);
  }
  XFlush(display_);
  shown_ = next;
}

// Takes every event the connection has, read once; true with the last
// move's place.
bool LastMove(Display* display, int& x, int& y) {
  bool moved = false;
  XEventsQueued(display, QueuedAfterReading);
  while (XEventsQueued(display, QueuedAlready) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MotionNotify) {
      x = event.xmotion.x;
      y = event.xmotion.y;
      moved = true;
    }
  }
  return moved;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seconds = 0;
  const bool each_frame = argc == 3 && std::strcmp(argv[1], "each-frame") == 0;
  const bool on_move = argc == 3 && std::strcmp(argv[1], "on-move") == 0;
  if (!(each_frame || on_move) || !floors::ParseSeconds(argv[2], seconds)) {
    std::fprintf(stderr, "usage: kwad-pointer-floor each-frame|on-move SECONDS   (1 to %llu)\n",
                 static_cast<unsigned long long>(floors::kLongestRun_s));
    return 2;
  }
  FloorWindow window;
  if (!window.Open()) {
    std::fprintf(stderr, "kwad-pointer-floor: no display with a 24-bit MIT-SHM picture\n");
    return 2;
  }
  Display* display = window.display();
  std::puts("ready");
  std::fflush(stdout);
  const uint64_t start = floors::NowNs();
  const uint64_t end = start + seconds * floors::kNsPerS;
  if (on_move) {
    // The run ends at the first event after its time: the benchmark ends it
    // sooner anyway.
    while (floors::NowNs() < end) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MotionNotify) window.DrawAt(event.xmotion.x, event.xmotion.y);
    }
    return 0;
  }
  int x = 0, y = 0;
  for (uint64_t k = 1;; ++k) {
    const uint64_t wake = start + floors::FrameOffsetNs(k);
    if (wake > end) break;
    floors::SleepUntilNs(wake);
    if (LastMove(display, x, y)) window.DrawAt(x, y);
  }
  return 0;
}
