#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/diagnostics.h"
#include "hosts/sdl/event_pump.h"
#include "hosts/common/host_clock.h"
#include "hosts/common/key_map.h"
#include "hosts/common/presenter.h"
#include "hosts/common/press_hold.h"
#include "hosts/common/text_console.h"
#include "hosts/common/viewport.h"
#include "hosts/sdl/sdl_keys.h"
#include "hosts/sdl/sdl_speaker.h"
#include "hosts/sdl/x11_link.h"
#include "pc/hardware.h"
#include "pc/pc.h"

namespace hosts::sdl {

namespace {

constexpr char kTitle[] = "Rolo Plumo";
constexpr char kMutedTitle[] = "Rolo Plumo (muted)";
// The longest sleep of a wait that has no deadline of its own, so a signal
// is noticed soon even if it did not interrupt the sleep.
constexpr uint64_t kIdleSlice_ms = 100;
// SDL is pumped when the X connection has something to read, and also this
// often, for what reaches SDL some other way (an input method's text over
// D-Bus, which a key's release brings in sooner anyway).
constexpr uint64_t kQuietPumpInterval_ms = 1000;
// The host's clock counts nanoseconds.
constexpr uint64_t kNsPerSecond = 1000000000;
constexpr uint64_t kNsPerMs = 1000000;

std::atomic<bool> g_close_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

uint64_t StartCounts() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  return CountsSinceMidnight(local.tm_hour, local.tm_min, local.tm_sec,
                             static_cast<uint32_t>(now.tv_nsec));
}

// The host's clock: CLOCK_MONOTONIC in nanoseconds, so that a sleep to an
// absolute time on it wakes at the frame, never just before.
uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * kNsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

// Sleeps until `ns` on the monotonic clock, or until a signal.
void SleepUntil(uint64_t ns) {
  timespec at{static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

double UnixSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The window surface is drawn straight into when its pixels are 32-bit
// 0xXXRRGGBB, as they are on any usual X server; else through a copy.
bool TakesOurPixels(const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 ||
         surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

// Counts of what the host did, written once a second to the file named by
// KWAD_SDL_STATS (for the benchmark script; nothing is written without it).
struct Stats {
  std::FILE* file = nullptr;
  uint64_t retrace_waits = 0;
  uint64_t presents = 0;
  uint64_t polls = 0;
  uint64_t start_ns = 0;
  uint64_t next_report_ns = 0;
  bool first_present_logged = false;
};

}  // namespace

struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  std::optional<X11Link> x11;
  Presenter presenter;
  SDL_Surface* shadow = nullptr;  // for a window surface of other pixels
  std::vector<SDL_Rect> rects;    // what a frame updates, kept for the next
  Size layout;                    // the part of the window surface that shows
  Size window_units;              // the window's size as its events count
  bool layout_stale = true;
  bool accelerated = false;  // the surface is SDL's OpenGL framebuffer

  SdlSpeaker speaker;
  HostClock clock{{.perf_hz = kNsPerSecond}};  // started by Create
  uint64_t next_present_ns = 0;
  uint64_t next_pump_ns = 0;
  uint64_t wait_deadline_ns = 0;  // where the last wait was to end
  // A call of ours talked to the X server (Xlib may have read events on the
  // way) or made SDL queue events: look before the next sleep.
  bool events_may_wait = false;

  TextConsole console;
  // A tap within one wait stays down until the program has run once.
  PressHold buttons;
  KeyInput key_input;
  Stats stats;

  ~Impl();
  uint64_t Now() const { return MonotonicNs(); }
  // False, saying why the screen cannot take the window, when it fails.
  bool OpenWindow(std::string& why);
  void CloseWindow();

  bool HandleEvent(const SDL_Event& event, pc::Pc& pc);
  bool ServiceEvents(pc::Pc& pc, bool pump, uint64_t now);
  uint64_t PumpUntil(uint64_t deadline_ns, uint64_t now, pc::Pc& pc, bool stop_on_input);
  void Present(pc::Pc& pc);
  void UpdateLayout();
  void MovePointer(int window_x, int window_y, pc::Pc& pc);
  void ToggleFullscreen();
  void ToggleMute();
  void ReportStats(uint64_t now);
};

SdlHost::Impl::~Impl() {
  speaker.Shutdown();  // before SDL goes
  CloseWindow();
  if (stats.file != nullptr) std::fclose(stats.file);
  SDL_Quit();
}

bool SdlHost::Impl::OpenWindow(std::string& why) {
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  Size size = InitialWindowSize(usable.w, usable.h);
  // Hidden until its surface is made: where SDL makes the surface with a
  // renderer it may replace the window, and only the final one should show.
  window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    why = std::string("no window opens on it (") + SDL_GetError() + ")";
    return false;
  }
  if (SDL_GetWindowSurface(window) == nullptr) {
    const std::string sdl_error = SDL_GetError();
    std::optional<X11Link> link = X11Link::Of(window);
    why = "SDL cannot draw into its windows" +
          (link ? " of " + link->PixelKind() + " pixels" : std::string()) + " (" + sdl_error + ")";
    CloseWindow();
    return false;
  }
  SDL_SetWindowMinimumSize(window, pc::kScreenWidth, pc::kScreenHeight * 6 / 5);
  SDL_ShowWindow(window);
  SDL_ShowCursor(SDL_DISABLE);  // the driver's arrow is drawn over the screen
  SDL_StartTextInput();
  x11 = X11Link::Of(window);
  return true;
}

void SdlHost::Impl::CloseWindow() {
  if (shadow != nullptr) SDL_FreeSurface(shadow);
  if (window != nullptr) SDL_DestroyWindow(window);
  shadow = nullptr;
  window = nullptr;
  x11.reset();
}

// The window's size as the server has it: SDL's own idea can be the whole
// screen for a fullscreen that no window manager granted.
void SdlHost::Impl::UpdateLayout() {
  layout_stale = false;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  layout = {surface->w, surface->h};
  window_units = {w, h};
  if (x11) {
    if (std::optional<Size> real = x11->RealSize()) {
      // On X11 events count in the server's pixels, as the surface does.
      layout = {std::min(real->w, surface->w), std::min(real->h, surface->h)};
      window_units = layout;
    }
  }
  presenter.Invalidate();
  events_may_wait = true;
}

void SdlHost::Impl::MovePointer(int window_x, int window_y, pc::Pc& pc) {
  if (window == nullptr) return;
  if (layout_stale) UpdateLayout();
  if (window_units.w <= 0 || window_units.h <= 0) return;
  // Events come in window units; the picture is laid out in pixels.
  int x = static_cast<int>(static_cast<long long>(window_x) * layout.w / window_units.w);
  int y = static_cast<int>(static_cast<long long>(window_y) * layout.h / window_units.h);
  DriverPoint p = WindowToDriver(x, y, DestinationRect(layout.w, layout.h));
  pc.mouse.MoveTo(p.x, p.y);
}

void SdlHost::Impl::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  layout_stale = true;
  events_may_wait = true;
}

void SdlHost::Impl::ToggleMute() {
  speaker.set_muted(!speaker.muted());
  SDL_SetWindowTitle(window, speaker.muted() ? kMutedTitle : kTitle);
  events_may_wait = true;
}

// Returns true for input that ends a pause or a key wait.
bool SdlHost::Impl::HandleEvent(const SDL_Event& event, pc::Pc& pc) {
  switch (event.type) {
    case SDL_QUIT:
      pc.RequestClose();
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        pc.RequestClose();
        return true;
      }
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          key_input.FocusLost();
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
          layout_stale = true;  // lay out and draw it all again
          break;
        default:
          break;  // the pointer entering or leaving, focus: nothing to draw
      }
      return false;
    case SDL_MOUSEMOTION:
      MovePointer(event.motion.x, event.motion.y, pc);
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint16_t bit = 0;
      if (event.button.button == SDL_BUTTON_LEFT) bit = pc::kLeftButton;
      if (event.button.button == SDL_BUTTON_RIGHT) bit = pc::kRightButton;
      if (event.button.button == SDL_BUTTON_MIDDLE) bit = pc::kMiddleButton;
      buttons = NextPressHold(
          buttons, event.type == SDL_MOUSEBUTTONDOWN ? HoldEvent::kPress : HoldEvent::kRelease,
          bit);
      MovePointer(event.button.x, event.button.y, pc);
      pc.mouse.SetButtons(buttons.down);
      return true;
    }
    case SDL_KEYDOWN: {
      KeyInput::Step step =
          key_input.KeyDown(HostKeyFromSdl(event.key.keysym.sym),
                            KeyModifiersFromSdl(event.key.keysym.mod), pc.keyboard);
      if (event.key.repeat == 0) {
        if (step.toggle_fullscreen) ToggleFullscreen();
        if (step.toggle_mute) ToggleMute();
      }
      return step.pressed;
    }
    case SDL_KEYUP:
      return key_input.KeyUp(HostKeyFromSdl(event.key.keysym.sym), pc.keyboard);
    case SDL_TEXTINPUT:
      return key_input.Text(event.text.text, pc.keyboard);
    default:
      return false;
  }
}

// Handles the events SDL holds, after reading the display connection when
// `pump` says there may be more.
bool SdlHost::Impl::ServiceEvents(pc::Pc& pc, bool pump, uint64_t now) {
  if (pump) {
    SDL_PumpEvents();
    next_pump_ns = now + kQuietPumpInterval_ms * kNsPerMs;
  }
  bool input = false;
  // On X11, SDL's queue fills only in a pump or in calls of ours, which
  // make the next look a pump.
  if (pump || !x11) {
    events_may_wait = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      input = HandleEvent(event, pc) || input;
    }
  }
  if (g_close_requested.load()) {
    pc.RequestClose();
    input = true;
  }
  return input;
}

// Sleeps until the deadline, handling input and drawing each frame that
// falls due on the way; returns the time it ended. On X11 the host sleeps
// from frame to frame and looks at the connection on waking: the program
// reads the mouse once a frame anyway, a key that ends a pause is taken at
// the next frame, and a quiet frame costs one wake-up and no event pump.
uint64_t SdlHost::Impl::PumpUntil(uint64_t deadline_ns, uint64_t now, pc::Pc& pc,
                                  bool stop_on_input) {
  bool readable = false;
  for (;; now = Now()) {
    bool input = ServiceEvents(
        pc, PumpDue({x11.has_value(), readable, events_may_wait, now, next_pump_ns}), now);
    if (pc.closing() || (stop_on_input && input)) return now;
    if (now >= next_present_ns) {
      Present(pc);
      next_present_ns = clock.NextFrameAfter(now);
    }
    if (now >= deadline_ns) return now;
    uint64_t wake = std::min(deadline_ns, next_present_ns);
    if (x11) {
      SleepUntil(wake);
      readable = x11->Readable();
      continue;
    }
    uint64_t wait_ms = std::min((wake - now) / kNsPerMs + 1, kIdleSlice_ms);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) != 0) {
      input = HandleEvent(event, pc);
      if (pc.closing() || (stop_on_input && input)) return Now();
    }
  }
}

void SdlHost::Impl::Present(pc::Pc& pc) {
  if (window == nullptr) return;
  const PointerView pointer{pc.mouse.pointer_shown(), pc.mouse.screen_x(), pc.mouse.y()};
  if (!layout_stale && !presenter.WouldDraw(pc.screen.changed(), pointer)) return;
  if (layout_stale) UpdateLayout();
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == nullptr) return;
  SDL_Surface* target = surface;
  if (!TakesOurPixels(surface)) {
    if (shadow == nullptr || shadow->w != surface->w || shadow->h != surface->h) {
      if (shadow != nullptr) SDL_FreeSurface(shadow);
      shadow =
          SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
      presenter.Invalidate();
    }
    if (shadow == nullptr) return;
    target = shadow;
  }
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const std::vector<Rect>& updated =
      presenter.Present(pc.screen.pixels(), pc.screen.TakeChanges(), pointer, console,
                        {.pixels = static_cast<uint32_t*>(target->pixels),
                         .pitch_px = target->pitch / 4,
                         .w = std::min(layout.w, target->w),
                         .h = std::min(layout.h, target->h)});
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (updated.empty()) return;
  rects.clear();
  for (const Rect& r : updated) {
    rects.push_back({r.x, r.y, r.w, r.h});
    if (target == shadow) SDL_BlitSurface(shadow, &rects.back(), surface, &rects.back());
  }
  SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size()));
  events_may_wait = true;
  ++stats.presents;
  if (stats.file != nullptr && !stats.first_present_logged) {
    std::fprintf(stats.file, "first_present_unix_s %.6f\n", UnixSeconds());
    std::fflush(stats.file);
    stats.first_present_logged = true;
  }
}

void SdlHost::Impl::ReportStats(uint64_t now) {
  if (stats.file == nullptr) return;
  if (now < stats.next_report_ns) return;
  stats.next_report_ns = now + kNsPerSecond;
  std::fprintf(stats.file, "t_s %.3f retrace %llu presents %llu polls %llu\n",
               static_cast<double>(now - stats.start_ns) / static_cast<double>(kNsPerSecond),
               static_cast<unsigned long long>(stats.retrace_waits),
               static_cast<unsigned long long>(stats.presents),
               static_cast<unsigned long long>(stats.polls));
  std::fflush(stats.file);
}

std::unique_ptr<SdlHost> SdlHost::Create(StartError& error) {
  // The program turns SIGINT and SIGTERM into a close request itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A puzzle waiting for a click is no film: the screen saver may come, and
  // SDL need not wake to hold it off.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // The click that brings the window to the front is a move all the same:
  // the driver's program sees every press, as on the PC.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = {StartError::Kind::kNoDisplay,
             std::string("could not connect to the display: ") + SDL_GetError()};
    SDL_Quit();
    return nullptr;
  }
  // With nothing to show a window on, SDL falls back to drivers that draw
  // nowhere; a window nobody sees is no display, unless asked for by name.
  std::string_view driver =
      SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = {StartError::Kind::kNoDisplay,
             "could not connect to the display: SDL found only its \"" + std::string(driver) +
                 "\" video driver"};
    SDL_Quit();
    return nullptr;
  }
  // X11 takes the window surface as shared memory: no OpenGL stack (its
  // threads, its memory, a texture enlarged and shrunk again) is needed.
  if (driver == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  auto impl = std::make_unique<Impl>();
  std::string why;
  bool opened = impl->OpenWindow(why);
  if (!opened && driver == "x11") {
    // Shared memory takes only the pixels SDL knows on X (not 30-bit
    // colour); SDL's framebuffer on OpenGL may take them still. SDL chooses
    // its framebuffer once, so its video starts again for it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    std::string ignored;  // the reason the screen first gave says more
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && impl->OpenWindow(ignored);
    impl->accelerated = opened;
  }
  if (!opened) {
    error = {StartError::Kind::kUnusableScreen, "the display's screen cannot be used: " + why};
    return nullptr;  // ~Impl shuts SDL down
  }
  uint64_t start = MonotonicNs();
  impl->clock =
      HostClock({.perf_start = start, .perf_hz = kNsPerSecond, .start_counts = StartCounts()});
  impl->next_present_ns = start;
  impl->next_pump_ns = start;
  if (const char* path = std::getenv("KWAD_SDL_STATS"); path != nullptr && *path != '\0') {
    impl->stats.file = std::fopen(path, "w");
    impl->stats.start_ns = start;
    if (impl->stats.file != nullptr) {
      std::fprintf(impl->stats.file, "renderer %s audio on-demand video %s\n",
                   impl->accelerated ? "framebuffer-texture" : "surface",
                   std::string(driver).c_str());
    }
  }
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;

void SdlHost::SetWindowIcon(int width, int height, std::span<const uint32_t> argb) {
  if (impl_->window == nullptr || width <= 0 || height <= 0 ||
      argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return;
  }
  // SDL copies the pixels into the window's property; the surface only borrows them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(argb.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(impl_->window, icon);
  impl_->events_may_wait = true;
  SDL_FreeSurface(icon);
}

void SdlHost::RequestCloseFromSignal() {
  g_close_requested.store(true);
}

uint64_t SdlHost::TimerCount() {
  return impl_->clock.CountsAt(impl_->Now());
}

uint64_t SdlHost::WaitDeadlineCount() const {
  return impl_->clock.CountsAt(impl_->wait_deadline_ns);
}

void SdlHost::Wait(pc::WaitKind kind, pc::Pc& pc) {
  Impl& host = *impl_;
  host.buttons = NextPressHold(host.buttons, HoldEvent::kWaitBegins);
  pc.mouse.SetButtons(host.buttons.down);
  uint64_t now = host.Now();
  if (host.window == nullptr) {
    // The display is gone; only a close or a signal can still matter.
    host.ServiceEvents(pc, false, now);
    if (!pc.closing()) SDL_Delay(1);
    return;
  }
  switch (kind) {
    case pc::WaitKind::kRetrace: {
      // Up to the start of the next frame, then show it.
      host.wait_deadline_ns = host.clock.NextFrameAfter(now);
      host.next_present_ns = std::max(host.next_present_ns, host.wait_deadline_ns);
      // PumpUntil shows that frame as it falls due.
      now = host.PumpUntil(host.wait_deadline_ns, now, pc, false);
      ++host.stats.retrace_waits;
      break;
    }
    case pc::WaitKind::kBusyPoll:
    case pc::WaitKind::kKeyPoll:
    case pc::WaitKind::kPauseTick: {
      // The time of day only moves at a tick, so no poll can see a change
      // sooner: sleep until the next tick, drawing the frames that fall due,
      // and come back at once for a key the program may be waiting for.
      host.wait_deadline_ns = host.clock.NextTickAfter(now);
      now = host.PumpUntil(host.wait_deadline_ns, now, pc, kind != pc::WaitKind::kBusyPoll);
      if (kind == pc::WaitKind::kBusyPoll || kind == pc::WaitKind::kKeyPoll) ++host.stats.polls;
      break;
    }
    case pc::WaitKind::kToneWait: {
      // The tone sounding ends between two ticks: the next starts right then.
      host.wait_deadline_ns = host.clock.PerfAtCounts(pc.tone_end_count());
      now = host.PumpUntil(host.wait_deadline_ns, now, pc, true);
      break;
    }
    case pc::WaitKind::kFatalKey: {
      host.wait_deadline_ns = now + kIdleSlice_ms * kNsPerMs;
      now = host.PumpUntil(host.wait_deadline_ns, now, pc, true);
      break;
    }
  }
  if (host.speaker.active()) host.speaker.Idle(now / kNsPerMs);
  if (host.stats.file != nullptr) host.ReportStats(now);
}

void SdlHost::StartTone(int frequency_hz, uint64_t duration_counts) {
  impl_->speaker.Start(frequency_hz, duration_counts, impl_->Now() / kNsPerMs);
}

void SdlHost::StopTone() {
  impl_->speaker.Stop();
}

void SdlHost::ReportFileError(std::string_view file, std::string_view reason) {
  WriteDiagnostic("kwad: " + std::string(file) + ": " + std::string(reason) + "\n");
}

void SdlHost::WriteConsole(std::string_view text) {
  WriteDiagnostic(text);
  impl_->console.Write(text);
  impl_->presenter.Invalidate();
}

void SdlHost::LeaveDisplayMode() {
  if (impl_->window != nullptr) SDL_StopTextInput();
  impl_->CloseWindow();
}

}  // namespace hosts::sdl
