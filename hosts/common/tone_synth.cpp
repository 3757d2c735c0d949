/*
 * Turns a frequency and a length into faded samples. Start sets the weights, phase step and ramp,
 * Render plays them from a position kept between calls, and Stop only shortens the length so that
 * Render reaches the closing ramp early.
 */
#include "hosts/common/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "pc/hardware.h"

namespace hosts {

namespace {

// The ramp's gain at sample i of n: rises from 0 to 1 as a half cosine.
double RampGain(int64_t i, int64_t n) {
  if (i >= n) return 1.0;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(n));
}

double WaveAt(const std::vector<double>& weights, double phase) {
  double sum = 0;
  for (size_t h = 0; h < weights.size(); ++h) {
    sum += weights[h] * std::sin(2 * std::numbers::pi * static_cast<double>(2 * h + 1) * phase);
  }
  return sum;
}

}  // namespace

int64_t CountsToSamples(uint64_t duration_counts, int sample_rate_hz) {
  uint64_t rate = static_cast<uint64_t>(std::max(sample_rate_hz, 1));
  uint64_t whole = duration_counts / pc::kTimer_hz;
  uint64_t rest = duration_counts % pc::kTimer_hz;
  // Whole seconds are converted apart from the remainder, which keeps the products small; adding
  // half the divisor rounds to nearest.
  return static_cast<int64_t>(whole * rate + (rest * rate + pc::kTimer_hz / 2) / pc::kTimer_hz);
}

ToneSynth::ToneSynth(int sample_rate_hz)
    : sample_rate_hz_(std::max(sample_rate_hz, 1)),
      fade_samples_(std::max<int64_t>(1, std::llround(kFade_s * sample_rate_hz_))) {}

void ToneSynth::Start(int frequency_hz, int64_t length_samples) {
  length_ = std::max<int64_t>(0, length_samples);
  position_ = 0;
  // Half the length at most, so the two ramps never overlap: at 48 kHz the ramp is 72 samples, but
  // 50 for a tone of 100.
  fade_ = std::max<int64_t>(1, std::min(fade_samples_, length_ / 2));
  weights_.clear();
  // A silent tone still uses up its length in Render. Past this check the fundamental always fits,
  // so the weights are never empty and the scaling below has a peak to divide by.
  silent_ = frequency_hz <= 0 || 2 * frequency_hz >= sample_rate_hz_;
  if (silent_) return;
  phase_step_ = static_cast<double>(frequency_hz) / sample_rate_hz_;
  for (int k = 1; k * frequency_hz * 2 < sample_rate_hz_ && k < 2 * kMaxHarmonics; k += 2) {
    weights_.push_back(1.0 / k);
  }
  // Scale so the sum's highest point over a period is the peak level.
  constexpr int kProbes = 512;
  double highest = 0;
  for (int i = 0; i < kProbes; ++i) {
    highest = std::max(highest, std::abs(WaveAt(weights_, (i + 0.5) / kProbes)));
  }
  for (double& w : weights_) w *= kPeak / highest;
}

void ToneSynth::Stop() {
  // Jump into the closing ramp at the level the tone has now.
  if (!sounding()) return;
  int64_t left = length_ - position_;
  double gain = RampGain(position_, fade_);
  // Inverts RampGain to find the ramp index with this gain. The extra 1 matches Render's length_ -
  // 1 - position_: stopped at 36 of 72, the gain is 0.5, rest is 37 and the next sample again has
  // index 36. Taking the smaller of rest and left keeps a closing ramp under way from growing.
  int64_t rest =
      std::llround(std::acos(1 - 2 * gain) / std::numbers::pi * static_cast<double>(fade_)) + 1;
  length_ = position_ + std::min(rest, left);
}

void ToneSynth::Render(std::span<float> out) {
  for (float& sample : out) {
    if (!sounding()) {
      sample = 0;
      continue;
    }
    float value = 0;
    if (!silent_) {
      double gain = std::min(RampGain(position_, fade_), RampGain(length_ - 1 - position_, fade_));
      value = static_cast<float>(gain * WaveAt(weights_, phase_));
      phase_ += phase_step_;
      // Keeping only the fraction of a cycle preserves precision over long tones.
      phase_ -= std::floor(phase_);
    }
    sample = value;
    ++position_;
  }
}

}  // namespace hosts
