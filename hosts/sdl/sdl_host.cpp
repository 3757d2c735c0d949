#include "hosts/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/diagnostics.h"
#include "hosts/common/host_clock.h"
#include "hosts/common/presenter.h"
#include "hosts/common/text_console.h"
#include "hosts/common/viewport.h"
#include "hosts/common/wait_loop.h"
#include "hosts/common/wait_policy.h"
#include "hosts/sdl/close_signal.h"
#include "hosts/sdl/event_pump.h"
#include "hosts/sdl/host_stats.h"
#include "hosts/sdl/sdl_input.h"
#include "hosts/sdl/sdl_speaker.h"
#include "hosts/sdl/start_environment.h"
#include "hosts/sdl/x11_link.h"
#include "hosts/sdl/x11_shm_picture.h"
#include "pc/hardware.h"
#include "pc/pc.h"

namespace hosts::sdl {

namespace {

// The window's title says what the window is doing beside the game.
const char* Title(bool watching, bool muted) {
  if (watching) return muted ? "Rolo Plumo (replay, muted)" : "Rolo Plumo (replay)";
  return muted ? "Rolo Plumo (muted)" : "Rolo Plumo";
}

// The host's clock counts nanoseconds.
constexpr uint64_t kNsPerSecond = 1000000000;
constexpr uint64_t kNsPerMs = 1000000;

// Raised by the program's signal handlers.
constinit CloseSignal g_close;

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

// The window surface is drawn straight into when its pixels are 32-bit
// 0xXXRRGGBB, as they are on any usual X server; else through a copy.
bool TakesOurPixels(const SDL_Surface* surface) {
  return surface->format->format == SDL_PIXELFORMAT_RGB888 ||
         surface->format->format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  std::optional<X11Link> x11;
  std::unique_ptr<X11ShmPicture> picture;  // on X11, what is drawn into
  Presenter presenter;
  SDL_Surface* shadow = nullptr;  // for a window surface of other pixels
  std::vector<SDL_Rect> rects;    // what a frame updates, kept for the next
  Size layout;                    // the part of the window surface that shows
  Size window_units;              // the window's size as its events count
  bool layout_stale = true;
  bool accelerated = false;  // the surface is SDL's OpenGL framebuffer
  bool watching = false;     // a replay: the input is the recording's

  SdlSpeaker speaker;
  HostClock clock{{.perf_hz = kNsPerSecond}};  // started by Create
  uint64_t next_present_ns = 0;
  uint64_t wait_deadline_ns = 0;  // where the last wait was to end
  EventPump pump{x11};

  TextConsole console;
  SdlInput input;
  HostStats stats;

  ~Impl();
  uint64_t Now() const { return MonotonicNs(); }
  // False, saying why the screen cannot take the window, when it fails.
  bool OpenWindow(std::string& why);
  // Draws into `next` from now on (none: SDL's window surface); the pump
  // leaves its completions out.
  void UsePicture(std::unique_ptr<X11ShmPicture> next);
  void CloseWindow();

  // What a wait runs on (wait_loop.h).
  bool TakeInput(uint64_t now, pc::Pc& pc);
  void Present(pc::Pc& pc);
  bool SleepUntil(uint64_t wake, uint64_t now, pc::Pc& pc);
  void RestUntilInput(uint64_t now, pc::Pc& pc);

  // Returns true for input that ends a pause or a key wait.
  bool HandleEvent(const SDL_Event& event, pc::Pc& pc);
  void UpdateLayout();
  void MovePointer(int window_x, int window_y, pc::Pc& pc);
  void ToggleFullscreen();
  void ToggleMute();
  void ShowTitle();
};

SdlHost::Impl::~Impl() {
  speaker.Shutdown();  // before SDL goes
  CloseWindow();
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
  window = SDL_CreateWindow(Title(watching, speaker.muted()), SDL_WINDOWPOS_CENTERED,
                            SDL_WINDOWPOS_CENTERED, size.w, size.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    why = std::string("no window opens on it (") + SDL_GetError() + ")";
    return false;
  }
  // On X11 into shared memory of the host's own where it can; else into
  // SDL's window surface.
  if (!accelerated) UsePicture(X11ShmPicture::For(window));
  if (picture == nullptr && SDL_GetWindowSurface(window) == nullptr) {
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
  if (x11) x11->LeaveOutRawMoves();
  return true;
}

void SdlHost::Impl::UsePicture(std::unique_ptr<X11ShmPicture> next) {
  picture = std::move(next);
  pump.set_own_event_type(picture != nullptr ? picture->completion_type() : -1);
}

void SdlHost::Impl::CloseWindow() {
  UsePicture(nullptr);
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
  if (picture != nullptr) {
    std::optional<Size> real = x11 ? x11->RealSize() : std::nullopt;
    if (!real) return;
    // A new size needs new memory (the old let go first); where it cannot
    // be had, SDL's surface.
    if (!(picture->size() == *real)) {
      UsePicture(nullptr);
      UsePicture(X11ShmPicture::For(window));
    }
  }
  if (picture != nullptr) {
    layout = window_units = picture->size();
  } else {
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
  }
  presenter.Invalidate();
  pump.NoteOwnCall();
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
  pump.NoteOwnCall();
}

void SdlHost::Impl::ToggleMute() {
  speaker.set_muted(!speaker.muted());
  ShowTitle();
}

void SdlHost::Impl::ShowTitle() {
  if (window == nullptr) return;
  SDL_SetWindowTitle(window, Title(watching, speaker.muted()));
  pump.NoteOwnCall();
}

bool SdlHost::Impl::HandleEvent(const SDL_Event& event, pc::Pc& pc) {
  const WindowRequests asks = input.Handle(event, pc);
  if (asks.pointer) MovePointer(asks.pointer->x, asks.pointer->y, pc);
  if (asks.relayout) layout_stale = true;
  if (asks.toggle_fullscreen) ToggleFullscreen();
  if (asks.toggle_mute) ToggleMute();
  return asks.input;
}

bool SdlHost::Impl::TakeInput(uint64_t now, pc::Pc& pc) {
  pump.Wake(now);
  bool ends_wait = false;
  SDL_Event event;
  while (pump.Next(event)) ends_wait = HandleEvent(event, pc) || ends_wait;
  if (g_close.raised()) {
    pc.RequestClose();
    ends_wait = true;
  }
  return ends_wait;
}

bool SdlHost::Impl::SleepUntil(uint64_t wake, uint64_t now, pc::Pc& pc) {
  SDL_Event event;
  return pump.SleepUntil(wake, now, event) && HandleEvent(event, pc);
}

// Until input, a close, or the next thing the host has to do itself: the
// speaker's device closing, or SDL's audio shutting down.
void SdlHost::Impl::RestUntilInput(uint64_t now, pc::Pc& pc) {
  if (g_close.raised()) return;
  stats.RestBegins(now);
  const std::optional<uint64_t> speaker_ms = speaker.IdleDue_ms();
  SDL_Event event;
  const bool got =
      pump.Rest(now, speaker_ms ? *speaker_ms * kNsPerMs : kNever, g_close.fd(), event);
  stats.RestEnds(Now());
  if (got) HandleEvent(event, pc);
}

void SdlHost::Impl::Present(pc::Pc& pc) {
  if (window == nullptr) return;
  const PointerView pointer{pc.mouse.pointer_shown(), pc.mouse.screen_x(), pc.mouse.y()};
  if (!layout_stale && !presenter.WouldDraw(pc.screen.changed(), pointer)) return;
  if (layout_stale) UpdateLayout();
  if (picture != nullptr) {
    const std::vector<Rect>& updated = presenter.Present(
        pc.screen.pixels(), pc.screen.TakeChanges(), pointer, console, picture->Pixels());
    // Where the memory had to wait for the server, Xlib may have read
    // events on the way.
    pump.NoteXlibCall();
    if (updated.empty()) return;
    picture->Put(updated);
    stats.CountPresent();
    return;
  }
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
  pump.NoteXlibCall();
  stats.CountPresent();
}

std::unique_ptr<SdlHost> SdlHost::Create(StartError& error) {
  SetStartEnvironment();
  g_close.Open();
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
    impl->accelerated = true;
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && impl->OpenWindow(ignored);
  }
  if (!opened) {
    error = {StartError::Kind::kUnusableScreen, "the display's screen cannot be used: " + why};
    return nullptr;  // ~Impl shuts SDL down
  }
  uint64_t start = MonotonicNs();
  impl->clock =
      HostClock({.perf_start = start, .perf_hz = kNsPerSecond, .start_counts = StartCounts()});
  impl->next_present_ns = start;
  impl->stats.Open(start,
                   impl->picture != nullptr ? "shared-memory"
                   : impl->accelerated      ? "framebuffer-texture"
                                            : "surface",
                   driver);
  return std::unique_ptr<SdlHost>(new SdlHost(std::move(impl)));
}

SdlHost::SdlHost(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlHost::~SdlHost() = default;

void SdlHost::SetWatching(bool watching) {
  impl_->watching = watching;
  impl_->input.set_watching(watching);
  impl_->ShowTitle();
}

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
  impl_->pump.NoteOwnCall();
  SDL_FreeSurface(icon);
}

void SdlHost::RequestCloseFromSignal() {
  g_close.Raise();
}

uint64_t SdlHost::TimerCount() {
  return impl_->clock.CountsAt(impl_->Now());
}

uint64_t SdlHost::WaitDeadlineCount() const {
  return impl_->clock.CountsAt(impl_->wait_deadline_ns);
}

void SdlHost::Wait(pc::WaitKind kind, pc::Pc& pc) {
  Impl& host = *impl_;
  host.input.WaitBegins(pc.mouse);
  uint64_t now = host.Now();
  if (host.window == nullptr) {
    // The display is gone; only a close or a signal can still matter.
    host.TakeInput(now, pc);
    if (!pc.closing()) SDL_Delay(1);
    return;
  }
  const WaitPlan plan =
      PlanWait({kind, now, pc.tone_end_count(), kIdleSlice_ns, pc.retrace_record()}, host.clock);
  host.wait_deadline_ns = plan.deadline;
  now = RunWait(plan, now, host.next_present_ns, host.clock, host, pc);
  host.stats.CountWait(plan.tally);
  if (host.speaker.active()) host.speaker.Idle(now / kNsPerMs);
  host.stats.ReportIfDue(now);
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
