#include "hosts/sdl/sdl_speaker.h"

#include <SDL.h>
#include <dlfcn.h>

#include <span>
#include <string>

#include "hosts/common/diagnostics.h"

namespace hosts::sdl {

namespace {

constexpr int kBufferSamples = 512;        // about 11 ms of latency
constexpr uint64_t kCloseAfter_ms = 1000;  // a burst of clicks keeps the device open
// SDL's audio itself goes later: shutting down its ALSA driver waits up to
// 0.1 s for the driver's device-probing thread, a pause best taken rarely.
constexpr uint64_t kShutDownAfter_ms = 30000;

extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes each failed lookup to stderr itself, eight lines on a machine
// without a sound card; the one line below says all of it. The library is
// loaded here first so that SDL's later load finds it with the handler set.
void QuietAlsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(QuietAlsaError);
}

}  // namespace

void SdlSpeaker::Shutdown() {
  if (device_ == 0) {
    ShutDownAudio();
    return;
  }
  // A tone cut off would end in a click.
  SDL_LockAudioDevice(device_);
  bool sounding = synth_.sounding();
  synth_.Stop();
  SDL_UnlockAudioDevice(device_);
  if (sounding) SDL_Delay(5);
  ShutDownAudio();
}

bool SdlSpeaker::Open() {
  if (device_ != 0) return true;
  if (unavailable_) return false;
  QuietAlsa();
  if (!audio_up_) audio_up_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (audio_up_) {
    SDL_AudioSpec want{};
    want.freq = kRate_hz;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.userdata = this;
    want.callback = [](void* user, Uint8* stream, int len) {
      auto* self = static_cast<SdlSpeaker*>(user);
      self->synth_.Render(std::span<float>(reinterpret_cast<float*>(stream),
                                           static_cast<size_t>(len) / sizeof(float)));
    };
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the device differs, so the samples
    // are made at exactly this rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  }
  if (device_ == 0) {
    WriteDiagnostic(std::string("kwad: no sound device (") + SDL_GetError() +
                    "); playing silently\n");
    unavailable_ = true;
    ShutDownAudio();
    return false;
  }
  return true;
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
}

void SdlSpeaker::ShutDownAudio() {
  Close();
  if (audio_up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_up_ = false;
}

void SdlSpeaker::Start(int frequency_hz, uint64_t duration_counts, uint64_t now_ms) {
  if (muted_ || !Open()) return;
  int64_t samples = CountsToSamples(duration_counts, kRate_hz);
  SDL_LockAudioDevice(device_);
  synth_.Start(frequency_hz, samples);
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
  silent_since_ms_ = now_ms;
}

void SdlSpeaker::Stop() {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  synth_.Stop();
  SDL_UnlockAudioDevice(device_);
}

bool SdlSpeaker::Sounding() {
  SDL_LockAudioDevice(device_);
  bool sounding = synth_.sounding();
  SDL_UnlockAudioDevice(device_);
  return sounding;
}

void SdlSpeaker::Idle(uint64_t now_ms) {
  if (device_ != 0 && Sounding()) {
    silent_since_ms_ = now_ms;
    return;
  }
  const uint64_t silent_ms = now_ms - silent_since_ms_;
  if (device_ != 0 && silent_ms >= kCloseAfter_ms) Close();
  if (audio_up_ && silent_ms >= kShutDownAfter_ms) ShutDownAudio();
}

std::optional<uint64_t> SdlSpeaker::IdleDue_ms() const {
  if (device_ != 0) return silent_since_ms_ + kCloseAfter_ms;
  if (audio_up_) return silent_since_ms_ + kShutDownAfter_ms;
  return std::nullopt;
}

void SdlSpeaker::set_muted(bool muted) {
  muted_ = muted;
  if (muted) Stop();
}

}  // namespace hosts::sdl
