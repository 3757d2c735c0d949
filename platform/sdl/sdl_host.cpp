#include "platform/sdl/sdl_host.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <span>

#include "platform/hardware.h"
#include "platform/palette.h"
#include "platform/pc.h"
#include "platform/pointer.h"
#include "platform/sdl/host_clock.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/press_hold.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/text_console.h"
#include "platform/sdl/tone_synth.h"
#include "platform/sdl/viewport.h"

namespace platform::sdl {

namespace {

constexpr char kTitle[] = "Rolo Plumo";
constexpr int kAudioRate_hz = 48000;
constexpr int kAudioBufferSamples = 512;  // about 11 ms of latency
// The longest sleep of a wait that has no deadline of its own, so a signal
// is noticed soon even if it did not interrupt the sleep.
constexpr uint64_t kIdleSlice_ms = 100;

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

double UnixSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::array<uint32_t, 256> BuildColours() {
  std::array<uint32_t, 256> colours{};
  for (size_t i = 0; i < colours.size(); ++i) {
    Rgb8 c = ToRgb8(kDefaultPalette[i]);
    colours[i] = 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
  }
  return colours;
}

// Counts of what the host did, written once a second to the file named by
// KWAD_SDL_STATS (for the benchmark script; nothing is written without it).
struct Stats {
  std::FILE* file = nullptr;
  uint64_t retrace_waits = 0;
  uint64_t presents = 0;
  uint64_t polls = 0;
  uint64_t start_perf = 0;
  uint64_t next_report_perf = 0;
  bool first_present_logged = false;
};

}  // namespace

struct SdlHost::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  Size texture_size;
  std::array<uint32_t, 256> colours = BuildColours();

  SDL_AudioDeviceID audio = 0;
  ToneSynth synth{kAudioRate_hz};  // touched by the audio thread: lock the device

  HostClock clock{0, 1, 0};
  uint64_t next_present_perf = 0;

  // What the window shows, and what it was made from: most frames change
  // nothing, and comparing costs less than composing.
  Screen::Pixels shown{};
  Screen::Pixels shown_screen{};
  bool shown_pointer = false;
  int shown_x = 0;
  int shown_y = 0;
  bool dirty = true;  // draw the next frame even if nothing changed (resize, expose, text)
  TextConsole console;
  // A tap within one wait stays down until the program has run once.
  PressHold buttons;
  KeyInput key_input;
  Stats stats;

  ~Impl();
  uint64_t Now() const { return SDL_GetPerformanceCounter(); }
  bool OpenWindow(std::string& error);
  void OpenAudio();
  void CloseWindow();

  bool HandleEvent(const SDL_Event& event, Pc& pc);
  bool DrainEvents(Pc& pc, bool pump);
  void PumpUntil(uint64_t deadline_perf, Pc& pc, bool stop_on_input);
  void PresentIfDue(Pc& pc);
  void Present(Pc& pc);
  void Draw();
  void MovePointer(int window_x, int window_y, Pc& pc);
  void ToggleFullscreen();
  void ReportStats();
};

SdlHost::Impl::~Impl() {
  if (audio != 0) {
    // Let a tone still sounding fade out rather than cut off with a click.
    SDL_LockAudioDevice(audio);
    bool sounding = synth.sounding();
    synth.Stop();
    SDL_UnlockAudioDevice(audio);
    if (sounding) SDL_Delay(5);
    SDL_CloseAudioDevice(audio);
  }
  CloseWindow();
  if (stats.file != nullptr) std::fclose(stats.file);
  SDL_Quit();
}

bool SdlHost::Impl::OpenWindow(std::string& error) {
  SDL_Rect usable{0, 0, 640, 480};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
  }
  Size size = InitialWindowSize(usable.w, usable.h);
  // Hidden until the renderer is made: an OpenGL renderer has SDL replace the
  // window with one of its own, and only that one should ever show.
  window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w, size.h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight * 6 / 5);
  // No vsync: frames are paced by the clock, and a present must never block.
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    error = SDL_GetError();
    return false;
  }
  SDL_ShowWindow(window);
  SDL_ShowCursor(SDL_DISABLE);  // the driver's arrow is drawn into the screen
  SDL_StartTextInput();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  return true;
}

void SdlHost::Impl::CloseWindow() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  if (window != nullptr) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
}

void SdlHost::Impl::OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound: the game runs on silently
  SDL_AudioSpec want{};
  want.freq = kAudioRate_hz;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = kAudioBufferSamples;
  want.userdata = this;
  want.callback = [](void* user, Uint8* stream, int len) {
    auto* self = static_cast<Impl*>(user);
    self->synth.Render(std::span<float>(reinterpret_cast<float*>(stream),
                                        static_cast<size_t>(len) / sizeof(float)));
  };
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts if the device differs, so the samples
  // are made at exactly this rate.
  audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (audio != 0) SDL_PauseAudioDevice(audio, 0);
}

void SdlHost::Impl::MovePointer(int window_x, int window_y, Pc& pc) {
  if (window == nullptr || renderer == nullptr) return;
  int window_w = 0, window_h = 0, out_w = 0, out_h = 0;
  SDL_GetWindowSize(window, &window_w, &window_h);
  SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
  if (window_w <= 0 || window_h <= 0) return;
  // Events come in window units; the picture is laid out in drawable pixels.
  int x = static_cast<int>(static_cast<long long>(window_x) * out_w / window_w);
  int y = static_cast<int>(static_cast<long long>(window_y) * out_h / window_h);
  DriverPoint p = WindowToDriver(x, y, DestinationRect(out_w, out_h));
  pc.mouse.MoveTo(p.x, p.y);
}

void SdlHost::Impl::ToggleFullscreen() {
  bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  dirty = true;
}

// Returns true for input that ends a pause or a key wait.
bool SdlHost::Impl::HandleEvent(const SDL_Event& event, Pc& pc) {
  switch (event.type) {
    case SDL_QUIT:
      pc.RequestClose();
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
        pc.RequestClose();
        return true;
      }
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) key_input.FocusLost();
      dirty = true;  // resized, exposed, restored: draw again
      return false;
    case SDL_MOUSEMOTION:
      MovePointer(event.motion.x, event.motion.y, pc);
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      uint16_t bit = 0;
      if (event.button.button == SDL_BUTTON_LEFT) bit = kLeftButton;
      if (event.button.button == SDL_BUTTON_RIGHT) bit = kRightButton;
      if (event.button.button == SDL_BUTTON_MIDDLE) bit = kMiddleButton;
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
      if (step.toggle_fullscreen && event.key.repeat == 0) ToggleFullscreen();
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

// Handles the events waiting; with `pump` false only those SDL has already
// read from the display connection (an SDL wait has just read it).
bool SdlHost::Impl::DrainEvents(Pc& pc, bool pump) {
  if (pump) SDL_PumpEvents();
  bool input = false;
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    input = HandleEvent(event, pc) || input;
  }
  if (g_close_requested.load()) {
    pc.RequestClose();
    input = true;
  }
  return input;
}

// Sleeps in SDL_WaitEventTimeout until the deadline, handling every event
// and drawing each frame that falls due on the way.
void SdlHost::Impl::PumpUntil(uint64_t deadline_perf, Pc& pc, bool stop_on_input) {
  const uint64_t hz = clock.perf_hz();
  for (;;) {
    bool input = DrainEvents(pc, false);
    if (pc.closing() || (stop_on_input && input)) return;
    PresentIfDue(pc);
    uint64_t now = Now();
    if (now >= deadline_perf) return;
    uint64_t wake = std::min(deadline_perf, next_present_perf);
    uint64_t wait_ms = wake > now ? (MulDiv(wake - now, 1000, hz) + 1) : 1;
    wait_ms = std::min(wait_ms, kIdleSlice_ms);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) != 0) {
      input = HandleEvent(event, pc);
      if (pc.closing() || (stop_on_input && input)) return;
    }
  }
}

void SdlHost::Impl::PresentIfDue(Pc& pc) {
  uint64_t now = Now();
  if (now < next_present_perf) return;
  Present(pc);
  next_present_perf = clock.NextFrameAfter(now);
}

void SdlHost::Impl::Present(Pc& pc) {
  if (renderer == nullptr) return;
  const bool pointer = pc.mouse.pointer_shown();
  const bool moved = pointer && (pc.mouse.x() != shown_x || pc.mouse.y() != shown_y);
  if (!dirty && pointer == shown_pointer && !moved && pc.screen.pixels() == shown_screen) return;
  shown_screen = pc.screen.pixels();
  shown_pointer = pointer;
  shown_x = pc.mouse.x();
  shown_y = pc.mouse.y();
  shown = ComposeDisplay(pc.screen, pc.mouse);
  if (!console.empty()) console.DrawOver(shown);
  dirty = false;
  Draw();
  ++stats.presents;
  if (stats.file != nullptr && !stats.first_present_logged) {
    std::fprintf(stats.file, "first_present_unix_s %.6f\n", UnixSeconds());
    std::fflush(stats.file);
    stats.first_present_logged = true;
  }
}

// The screen is enlarged by whole numbers n x m with nearest-neighbour into
// a texture at least as big as the 4:3 rectangle, then shrunk linearly into
// it by less than one step: pixels stay sharp, rows and columns stay even.
void SdlHost::Impl::Draw() {
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer, &out_w, &out_h);
  Rect rect = DestinationRect(out_w, out_h);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (rect.w > 0 && rect.h > 0) {
    Size scale = TextureScale(rect);
    Size wanted{kScreenWidth * scale.w, kScreenHeight * scale.h};
    if (texture == nullptr || !(wanted == texture_size)) {
      if (texture != nullptr) SDL_DestroyTexture(texture);
      texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  wanted.w, wanted.h);
      texture_size = wanted;
      if (texture != nullptr) {
        bool exact = wanted.w == rect.w && wanted.h == rect.h;
        SDL_SetTextureScaleMode(texture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
      }
    }
    void* data = nullptr;
    int pitch = 0;
    if (texture != nullptr && SDL_LockTexture(texture, nullptr, &data, &pitch) == 0) {
      auto* base = static_cast<uint8_t*>(data);
      for (int y = 0; y < kScreenHeight; ++y) {
        auto* first = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y * scale.h) * pitch);
        const uint8_t* src = &shown[static_cast<size_t>(y) * kScreenWidth];
        uint32_t* out = first;
        for (int x = 0; x < kScreenWidth; ++x) {
          uint32_t colour = colours[src[x]];
          for (int i = 0; i < scale.w; ++i) *out++ = colour;
        }
        for (int r = 1; r < scale.h; ++r) {
          std::copy_n(reinterpret_cast<uint8_t*>(first), static_cast<size_t>(wanted.w) * 4,
                      base + static_cast<size_t>(y * scale.h + r) * pitch);
        }
      }
      SDL_UnlockTexture(texture);
      SDL_Rect dest{rect.x, rect.y, rect.w, rect.h};
      SDL_RenderCopy(renderer, texture, nullptr, &dest);
    }
  }
  SDL_RenderPresent(renderer);
}

void SdlHost::Impl::ReportStats() {
  if (stats.file == nullptr) return;
  uint64_t now = Now();
  if (now < stats.next_report_perf) return;
  stats.next_report_perf = now + clock.perf_hz();
  std::fprintf(stats.file, "t_s %.3f retrace %llu presents %llu polls %llu\n",
               static_cast<double>(now - stats.start_perf) / static_cast<double>(clock.perf_hz()),
               static_cast<unsigned long long>(stats.retrace_waits),
               static_cast<unsigned long long>(stats.presents),
               static_cast<unsigned long long>(stats.polls));
  std::fflush(stats.file);
}

std::unique_ptr<SdlHost> SdlHost::Create(std::string& error) {
  // The program turns SIGINT and SIGTERM into a close request itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  // With nothing to show a window on, SDL falls back to drivers that draw
  // nowhere; a window nobody sees is no display, unless asked for by name.
  std::string_view driver =
      SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || driver != asked)) {
    error = "no video device, only SDL's \"" + std::string(driver) + "\" driver";
    SDL_Quit();
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  if (!impl->OpenWindow(error)) return nullptr;  // ~Impl shuts SDL down
  impl->OpenAudio();
  uint64_t start = SDL_GetPerformanceCounter();
  impl->clock = HostClock(start, SDL_GetPerformanceFrequency(), StartCounts());
  impl->next_present_perf = start;
  if (const char* path = std::getenv("KWAD_SDL_STATS"); path != nullptr && *path != '\0') {
    impl->stats.file = std::fopen(path, "w");
    impl->stats.start_perf = start;
    SDL_RendererInfo info{};
    if (impl->stats.file != nullptr && SDL_GetRendererInfo(impl->renderer, &info) == 0) {
      std::fprintf(impl->stats.file, "renderer %s audio %s\n", info.name,
                   impl->audio != 0 ? SDL_GetCurrentAudioDriver() : "none");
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
  SDL_FreeSurface(icon);
}

void SdlHost::RequestCloseFromSignal() {
  g_close_requested.store(true);
}

uint64_t SdlHost::TimerCount() {
  return impl_->clock.CountsAt(impl_->Now());
}

void SdlHost::Wait(WaitKind kind, Pc& pc) {
  Impl& host = *impl_;
  host.buttons = NextPressHold(host.buttons, HoldEvent::kWaitBegins);
  pc.mouse.SetButtons(host.buttons.down);
  host.DrainEvents(pc, false);
  if (pc.closing()) return;
  if (host.window == nullptr) {
    // The display is gone; only a close or a signal can still matter.
    SDL_Delay(1);
    return;
  }
  uint64_t now = host.Now();
  switch (kind) {
    case WaitKind::kRetrace: {
      // Up to the start of the next frame, then show it.
      uint64_t frame = host.clock.NextFrameAfter(now);
      host.next_present_perf = std::max(host.next_present_perf, frame);
      host.PumpUntil(frame, pc, false);
      host.Present(pc);
      host.next_present_perf = host.clock.NextFrameAfter(host.Now());
      ++host.stats.retrace_waits;
      break;
    }
    case WaitKind::kBusyPoll:
    case WaitKind::kKeyPoll:
    case WaitKind::kPauseTick:
    case WaitKind::kToneWait: {
      // The time of day only moves at a tick, so no poll can see a change
      // sooner: sleep until the next tick, drawing the frames that fall due,
      // and come back at once for a key the program may be waiting for.
      uint64_t counts = host.clock.CountsAt(now);
      uint64_t next_tick = (counts / kCountsPerTick + 1) * kCountsPerTick;
      host.PumpUntil(host.clock.PerfAtCounts(next_tick), pc, kind != WaitKind::kBusyPoll);
      if (kind == WaitKind::kBusyPoll || kind == WaitKind::kKeyPoll) ++host.stats.polls;
      break;
    }
    case WaitKind::kFatalKey: {
      uint64_t slice = MulDiv(kIdleSlice_ms, host.clock.perf_hz(), 1000);
      host.PumpUntil(now + slice, pc, true);
      break;
    }
  }
  host.ReportStats();
}

void SdlHost::StartTone(int frequency_hz, uint64_t duration_counts) {
  Impl& host = *impl_;
  if (host.audio == 0) return;
  int64_t samples = CountsToSamples(duration_counts, kAudioRate_hz);
  SDL_LockAudioDevice(host.audio);
  host.synth.Start(frequency_hz, samples);
  SDL_UnlockAudioDevice(host.audio);
}

void SdlHost::StopTone() {
  Impl& host = *impl_;
  if (host.audio == 0) return;
  SDL_LockAudioDevice(host.audio);
  host.synth.Stop();
  SDL_UnlockAudioDevice(host.audio);
}

void SdlHost::WriteConsole(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  impl_->console.Write(text);
  impl_->dirty = true;
}

void SdlHost::LeaveDisplayMode() {
  if (impl_->window != nullptr) SDL_StopTextInput();
  impl_->CloseWindow();
}

}  // namespace platform::sdl
