#pragma once
// The speaker as an SDL audio device that exists only while it is needed:
// opened when a tone starts (the tone is set up before the device runs, so
// its start is never lost) and closed again after a second of silence, and
// SDL's audio shut down after half a minute of it, so a game at rest has no
// audio thread waking 90 times a second and no device probing. Without a
// sound device the game plays silently, and says so once.

#include <cstdint>
#include <optional>

#include "hosts/common/tone_synth.h"

namespace hosts::sdl {

class SdlSpeaker {
 public:
  static constexpr int kRate_hz = 48000;

  SdlSpeaker() = default;
  ~SdlSpeaker() { Shutdown(); }
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Start(int frequency_hz, uint64_t duration_counts, uint64_t now_ms);
  void Stop();
  // Closes the device, and later SDL's audio, once silent for a while.
  void Idle(uint64_t now_ms);
  // When Idle next has something to do, if ever: what a sleep at rest must
  // wake for.
  std::optional<uint64_t> IdleDue_ms() const;
  // A device open, or SDL's audio still up: Idle has work to do.
  bool active() const { return device_ != 0 || audio_up_; }
  bool device_open() const { return device_ != 0; }
  // Lets a tone still sounding fade out, and closes the device.
  void Shutdown();

  void set_muted(bool muted);
  bool muted() const { return muted_; }

 private:
  bool Open();
  void Close();
  void ShutDownAudio();
  bool Sounding();

  ToneSynth synth_{kRate_hz};  // touched by the audio thread: lock the device
  uint32_t device_ = 0;
  bool audio_up_ = false;     // SDL's audio subsystem
  bool unavailable_ = false;  // tried once and failed: stay silent
  bool muted_ = false;
  uint64_t silent_since_ms_ = 0;
};

}  // namespace hosts::sdl
