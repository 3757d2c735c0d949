#pragma once
// The speaker's square wave as audio samples, band-limited: the sum of its
// odd harmonics k = 1, 3, 5, ... below half the sample rate, each weighted
// 1/k (at 9 kHz and 44.1 or 48 kHz that leaves the fundamental, a sine).
// Each tone fades in and out over a short raised-cosine ramp inside its
// length, so it starts and stops without a click, and peaks near -12 dBFS.

#include <cstdint>
#include <span>
#include <vector>

namespace hosts {

class ToneSynth {
 public:
  static constexpr float kPeak = 0.25f;  // -12 dBFS
  static constexpr double kFade_s = 0.0015;
  static constexpr int kMaxHarmonics = 48;  // enough for any audible square

  explicit ToneSynth(int sample_rate_hz);

  // A tone of `frequency_hz` lasting `length_samples`, replacing any other.
  // Frequency 0 (or below) is silence for that long.
  void Start(int frequency_hz, int64_t length_samples);

  // Ends the tone within one fade.
  void Stop();

  // Fills `out` with the next samples (mono), silence when no tone sounds.
  void Render(std::span<float> out);

  bool sounding() const { return position_ < length_; }
  int sample_rate_hz() const { return sample_rate_hz_; }

 private:
  int sample_rate_hz_;
  int64_t fade_samples_;
  std::vector<double> weights_;  // per odd harmonic, scaled to the peak
  double phase_step_ = 0;        // cycles per sample
  double phase_ = 0;             // cycles, 0..1
  int64_t fade_ = 1;             // ramp length of the current tone
  int64_t position_ = 0;
  int64_t length_ = 0;
  bool silent_ = true;
};

// Samples in `duration_counts` of the 1193180 Hz timer, rounded to nearest.
int64_t CountsToSamples(uint64_t duration_counts, int sample_rate_hz);

}  // namespace hosts
