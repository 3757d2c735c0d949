#include "hosts/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "hosts/common/host_clock.h"
#include "hosts/common/key_map.h"
#include "hosts/common/presenter.h"
#include "hosts/common/press_hold.h"
#include "hosts/common/text_console.h"
#include "hosts/common/tone_synth.h"
#include "hosts/common/viewport.h"
#include "hosts/common/wait_loop.h"
#include "hosts/common/wait_policy.h"
#include "hosts/web/page_events.h"
#include "pc/hardware.h"
#include "pc/pc.h"

// web_host.js
extern "C" {
void kwad_web_open(int width, int height);
int kwad_web_next_event(int32_t* record);
int kwad_web_rest(int timeout_ms);
void kwad_web_put(const uint32_t* pixels, int x, int y, int w, int h);
double kwad_web_local_ms_of_day();
void kwad_web_ended();
int kwad_web_audio_rate();
double kwad_web_audio_ahead_ms();
void kwad_web_audio_queue(const float* samples, int count);
void kwad_web_audio_flush();
void kwad_web_audio_mute(int muted);
void kwad_web_toggle_fullscreen();
void kwad_web_watching();
}

namespace hosts::web {

namespace {

// The host's clock: performance.now() in microseconds.
constexpr uint64_t kPerf_hz = 1000000;
// The longest sleep of a wait with no deadline of its own (the fatal report's key).
constexpr uint64_t kIdleSlice_us = 50000;
// Sound is queued this far ahead of the page's audio clock, topped up at
// every wake of a wait, which comes at least this often while a tone sounds.
constexpr double kAudioLead_ms = 150;
constexpr uint64_t kAudioTopUp_us = 50000;
constexpr int kAudioTopUp_ms = kAudioTopUp_us / 1000;
// kwad_web_rest's timeout for a rest with no end of its own.
constexpr int kUntilAnEvent = -1;

uint64_t NowUs() {
  return static_cast<uint64_t>(emscripten_get_now() * 1000.0);
}

uint64_t StartCounts() {
  const auto ms = static_cast<uint64_t>(kwad_web_local_ms_of_day());
  const uint64_t s = ms / 1000;
  return CountsSinceMidnight(static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                             static_cast<int>(s % 60), static_cast<uint32_t>(ms % 1000 * 1000000));
}

// ImageData wants R, G, B, A in memory order: 0xAABBGGRR read as a little-endian word.
std::array<uint32_t, 256> CanvasColours() {
  std::array<uint32_t, 256> colours = PaletteColours();
  for (uint32_t& c : colours) {
    c = (c & 0xFF00FF00u) | ((c >> 16) & 0xFFu) | ((c & 0xFFu) << 16);
  }
  return colours;
}

// The key the page names: F<function_number> for NamedKey::kFunction.
HostKey HostKeyFor(NamedKey key, int function_number) {
  switch (key) {
    case NamedKey::kEnter:
      return {.kind = HostKey::Kind::kEnter};
    case NamedKey::kEscape:
      return {.kind = HostKey::Kind::kEscape};
    case NamedKey::kBackspace:
      return {.kind = HostKey::Kind::kBackspace};
    case NamedKey::kTab:
      return {.kind = HostKey::Kind::kTab};
    case NamedKey::kLeft:
      return {.kind = HostKey::Kind::kLeft};
    case NamedKey::kRight:
      return {.kind = HostKey::Kind::kRight};
    case NamedKey::kUp:
      return {.kind = HostKey::Kind::kUp};
    case NamedKey::kDown:
      return {.kind = HostKey::Kind::kDown};
    case NamedKey::kFunction:
      return {.kind = HostKey::Kind::kFunction, .number = function_number};
    case NamedKey::kAlt:
      return {.kind = HostKey::Kind::kAlt};
    case NamedKey::kOther:
      break;
  }
  return {};
}

KeyModifiers ModifiersOf(const PageEventRecord& e) {
  return {.alt = e.Has(Modifier::kAlt), .ctrl = e.Has(Modifier::kCtrl), .num_lock = false};
}

// A key event's key: a character as unshifted, or the key the page names.
HostKey KeyOf(const PageEventRecord& e) {
  const int32_t code = e[Field::kKeyCode];
  if (code <= 0) return HostKeyFor(static_cast<NamedKey>(code), e[Field::kFunctionNumber]);
  const auto c = static_cast<char32_t>(code);
  return {.kind = HostKey::Kind::kCharacter,
          .character = c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c};
}

// The PC's button for MouseEvent.button: the browser's others (back,
// forward) count as the middle one.
uint16_t ButtonBit(PointerButton button) {
  switch (button) {
    case PointerButton::kLeft:
      return pc::kLeftButton;
    case PointerButton::kRight:
      return pc::kRightButton;
    case PointerButton::kMiddle:
      break;
  }
  return pc::kMiddleButton;
}

// Readies the canvas and the page's events; returns the audio's sample rate.
int OpenPage() {
  kwad_web_open(pc::kScreenWidth, pc::kScreenHeight);
  return kwad_web_audio_rate();
}

}  // namespace

struct WebHost::Impl {
  explicit Impl(Role role_)
      : role(role_),
        audio_rate_hz(OpenPage()),
        clock({.perf_start = NowUs(), .perf_hz = kPerf_hz, .start_counts = StartCounts()}),
        presenter(CanvasColours()),
        synth(std::max(audio_rate_hz, 8000)) {}

  // Takes the page's queued events; true when one was a press.
  bool TakeEvents(pc::Pc& pc);
  bool TakePlayerEvent(const PageEventRecord& e, pc::Pc& pc);
  void TakeViewerEvent(const PageEventRecord& e, pc::Pc& pc);
  void ToggleMute() { kwad_web_audio_mute(muted = !muted); }
  void Present(pc::Pc& pc);
  // With Present, what a wait runs on (wait_loop.h).
  uint64_t Now() const { return NowUs(); }
  bool TakeInput(uint64_t now, pc::Pc& pc);
  // Yields to the page until `wake`, or sooner to top the sound up.
  bool SleepUntil(uint64_t wake, uint64_t now, pc::Pc& pc);
  // Yields to the page until its next event, topping a sounding tone up meanwhile.
  void RestUntilInput(uint64_t now, pc::Pc& pc);
  // Queues the sounding tone's next samples, up to the lead.
  void TopUpAudio();

  Role role;
  int audio_rate_hz;  // 0 without Web Audio
  HostClock clock;
  Presenter presenter;
  TextConsole console;
  KeyInput key_input;
  PressHold buttons;
  std::array<uint32_t, pc::kScreenPixels> canvas{};
  uint64_t next_present = 0;
  ToneSynth synth;
  std::vector<float> samples;
  bool muted = false;
  bool clicked = false;  // a button went down during the current wait
};

bool WebHost::Impl::TakeEvents(pc::Pc& pc) {
  bool input = false;
  PageEventRecord e;
  while (kwad_web_next_event(e.fields.data()) != 0) {
    if (role == Role::kWatch) {
      TakeViewerEvent(e, pc);
    } else {
      input = TakePlayerEvent(e, pc) || input;
    }
  }
  return input;
}

bool WebHost::Impl::TakePlayerEvent(const PageEventRecord& e, pc::Pc& pc) {
  switch (e.kind()) {
    case PageEvent::kPointer: {
      const DriverPoint at =
          WindowToDriver(e[Field::kPointerX], e[Field::kPointerY],
                         {.w = e[Field::kShownWidth], .h = e[Field::kShownHeight]});
      pc.mouse.MoveTo(at.x, at.y);
      return false;
    }
    case PageEvent::kButton: {
      const bool down = e[Field::kButtonDown] != 0;
      if (down) clicked = true;
      buttons = NextPressHold(buttons, down ? HoldEvent::kPress : HoldEvent::kRelease,
                              ButtonBit(static_cast<PointerButton>(e[Field::kButton])));
      pc.mouse.SetButtons(buttons.down);
      return true;
    }
    case PageEvent::kKey: {
      const KeyModifiers modifiers = ModifiersOf(e);
      // A held switch flips once, as in the window; other keys' repeats reach the PC.
      const bool repeat = e[Field::kRepeat] != 0;
      KeyInput::Step step = key_input.KeyDown(KeyOf(e), modifiers, pc.keyboard);
      if (step.toggle_mute && !repeat) ToggleMute();
      if (step.toggle_fullscreen && !repeat) kwad_web_toggle_fullscreen();
      // Ctrl+letter is a code of its own; a plain character comes as text.
      const int32_t code = e[Field::kKeyCode];
      if (code > 0 && !step.pressed && !modifiers.ctrl && !modifiers.alt) {
        key_input.Character(static_cast<char32_t>(code), pc.keyboard);
        step.pressed = true;
      }
      return step.pressed;
    }
    case PageEvent::kAltUp:
      return key_input.KeyUp({.kind = HostKey::Kind::kAlt}, pc.keyboard);
    case PageEvent::kFocusLost:
      key_input.FocusLost();
      return false;
    case PageEvent::kMuteButton:
      ToggleMute();
      return false;
  }
  return false;
}

// The viewer of a replay only works the host's own switches, and Esc ends
// the replay.
void WebHost::Impl::TakeViewerEvent(const PageEventRecord& e, pc::Pc& pc) {
  if (e.kind() == PageEvent::kMuteButton) ToggleMute();
  if (e.kind() != PageEvent::kKey || e[Field::kRepeat] != 0) return;
  const HostKey key = KeyOf(e);
  if (key.kind == HostKey::Kind::kEscape) pc.RequestClose();
  switch (ReadKeyDown(key, ModifiersOf(e)).role) {
    case KeyRole::kMute:
      ToggleMute();
      break;
    case KeyRole::kFullscreen:
      kwad_web_toggle_fullscreen();
      break;
    default:
      break;
  }
}

void WebHost::Impl::Present(pc::Pc& pc) {
  const PointerView pointer{pc.mouse.pointer_shown(), pc.mouse.screen_x(), pc.mouse.y()};
  if (!presenter.WouldDraw(pc.screen.changed(), pointer)) return;
  const PixelTarget target{.pixels = canvas.data(),
                           .pitch_px = pc::kScreenWidth,
                           .w = pc::kScreenWidth,
                           .h = pc::kScreenHeight,
                           .fill = true};
  for (const Rect& r :
       presenter.Present(pc.screen.pixels(), pc.screen.TakeChanges(), pointer, console, target)) {
    kwad_web_put(canvas.data(), r.x, r.y, r.w, r.h);
  }
}

bool WebHost::Impl::TakeInput(uint64_t /*now*/, pc::Pc& pc) {
  const bool input = TakeEvents(pc);
  TopUpAudio();
  return input;
}

bool WebHost::Impl::SleepUntil(uint64_t wake, uint64_t now, pc::Pc& /*pc*/) {
  if (synth.sounding()) wake = std::min(wake, now + kAudioTopUp_us);
  // Whole milliseconds, rounded up, so a wait never wakes just before its time.
  emscripten_sleep(static_cast<unsigned>((wake - now + 999) / 1000));
  return false;  // the events that came are taken at the next wake
}

void WebHost::Impl::RestUntilInput(uint64_t /*now*/, pc::Pc& pc) {
  // The sound's top-up is the host's only deadline of its own.
  bool woken = false;
  while (!woken && synth.sounding()) {
    woken = kwad_web_rest(kAudioTopUp_ms) != 0;
    TopUpAudio();
  }
  if (!woken) kwad_web_rest(kUntilAnEvent);
  // At rest the screen is as the last frame showed it, so what woke the rest
  // can only move the arrow: it is drawn at once, as a mouse driver draws it,
  // rather than at the next frame, where the wait still ends.
  TakeInput(Now(), pc);
  Present(pc);
}

void WebHost::Impl::TopUpAudio() {
  if (!synth.sounding()) return;
  const double missing_ms = kAudioLead_ms - kwad_web_audio_ahead_ms();
  if (missing_ms <= 0) return;
  samples.resize(static_cast<size_t>(missing_ms * synth.sample_rate_hz() / 1000.0) + 1);
  synth.Render(samples);
  kwad_web_audio_queue(samples.data(), static_cast<int>(samples.size()));
}

WebHost::WebHost(Role role) : impl_(std::make_unique<Impl>(role)) {
  if (role == Role::kWatch) kwad_web_watching();
}

WebHost::~WebHost() = default;

uint64_t WebHost::TimerCount() {
  return impl_->clock.CountsAt(NowUs());
}

void WebHost::Wait(pc::WaitKind kind, pc::Pc& pc) {
  Impl& host = *impl_;
  const bool player = host.role == Role::kPlay;
  if (player) {
    host.buttons = NextPressHold(host.buttons, HoldEvent::kWaitBegins);
    pc.mouse.SetButtons(host.buttons.down);
  }
  const uint64_t now = NowUs();
  const WaitPlan plan =
      PlanWait({kind, now, pc.tone_end_count(), kIdleSlice_us, pc.retrace_record()}, host.clock);
  host.clicked = false;
  RunWait(plan, now, host.next_present, host.clock, host, pc);
  // A page may have no keyboard (a phone): a click there is the key that
  // ends the report.
  if (player && kind == pc::WaitKind::kFatalKey && host.clicked) {
    pc.keyboard.Press(pc::keys::kEnter);
  }
}

void WebHost::StartTone(int frequency_hz, uint64_t duration_counts) {
  Impl& host = *impl_;
  kwad_web_audio_flush();
  host.synth.Start(frequency_hz, CountsToSamples(duration_counts, host.synth.sample_rate_hz()));
  host.TopUpAudio();
}

void WebHost::StopTone() {
  Impl& host = *impl_;
  if (!host.synth.sounding()) return;
  kwad_web_audio_flush();
  host.synth.Stop();
  host.TopUpAudio();
}

void WebHost::ReportFileError(std::string_view file, std::string_view reason) {
  std::fprintf(stderr, "kwad: %.*s: %.*s\n", static_cast<int>(file.size()), file.data(),
               static_cast<int>(reason.size()), reason.data());
}

void WebHost::WriteConsole(std::string_view text) {
  impl_->console.Write(text);
  impl_->presenter.Invalidate();
  std::fprintf(stderr, "%.*s", static_cast<int>(text.size()), text.data());
}

void WebHost::LeaveDisplayMode() {
  kwad_web_ended();
}

}  // namespace hosts::web
