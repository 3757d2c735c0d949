/*
 * Renders short tones at 48 kHz and measures the samples: pitch from zero crossings, wave shape
 * from mean level against peak, fades from the steps between samples. A tone starts with a
 * frequency and a length in samples, and buffers are then pulled from the synth. It keeps its
 * place between buffers, so rendering one sample short of the end, then one more, pins the end
 * exactly.
 */
#include "hosts/common/tone_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hosts {
namespace {

constexpr int kRate = 48000;

std::vector<float> Render(ToneSynth& synth, size_t n) {
  // The fill of 99 is far above the peak, so a sample the synth leaves unwritten fails the level
  // and silence checks.
  std::vector<float> out(n, 99.0f);
  synth.Render(out);
  return out;
}

// Frequency from zero crossings over [first, last).
double CrossingFrequency(const std::vector<float>& s, size_t first, size_t last) {
  std::vector<double> at;
  for (size_t i = first; i + 1 < last; ++i) {
    // Zero counts as positive, so the two samples differ whenever the signs do and the divisor is
    // never zero. The crossing lies on the straight line between them: 0.1 then -0.3 puts it 0.25
    // of a sample after i.
    if ((s[i] < 0) != (s[i + 1] < 0))
      at.push_back(static_cast<double>(i) + double{s[i]} / (s[i] - s[i + 1]));
  }
  if (at.size() < 3) return 0;
  // Two crossings make a period: 5 crossings spanning 96 samples are 2 periods in 2 ms, or 1000
  // Hz.
  return static_cast<double>(at.size() - 1) / 2.0 / ((at.back() - at.front()) / kRate);
}

// Loudness cancels out of this ratio: about 0.64 for a sine, near 1 for a square wave. The range
// must hold a nonzero sample, since the peak is the divisor.
double MeanAbsOverPeak(const std::vector<float>& s, size_t first, size_t last) {
  double sum = 0;
  float peak = 0;
  for (size_t i = first; i < last; ++i) {
    sum += std::fabs(s[i]);
    peak = std::max(peak, std::fabs(s[i]));
  }
  return sum / static_cast<double>(last - first) / peak;
}

TEST(CountsToSamples, RoundsToTheNearestSample) {
  EXPECT_EQ(CountsToSamples(65536, 48000), 2636);  // one tick, 2636.38 samples
  EXPECT_EQ(CountsToSamples(65536, 44100), 2422);
  EXPECT_EQ(CountsToSamples(1193180, 48000), 48000);
  EXPECT_EQ(CountsToSamples(0, 48000), 0);
  EXPECT_EQ(CountsToSamples(65535ull * 65536, 48000), 172778026);  // the longest tone
}

TEST(ToneSynth, ClickToneIsASineOfExactLengthAtMinus12dB) {
  ToneSynth synth(kRate);
  synth.Start(9000, 2636);
  auto s = Render(synth, 4000);
  for (size_t i = 2636; i < s.size(); ++i) ASSERT_EQ(s[i], 0.0f) << i;
  EXPECT_FALSE(synth.sounding());
  float peak = *std::max_element(s.begin(), s.end());
  EXPECT_NEAR(peak, ToneSynth::kPeak, 0.005);
  // Leaving out 100 samples at each end keeps the 72-sample fades out of the measurement.
  EXPECT_NEAR(CrossingFrequency(s, 100, 2536), 9000, 9);
  // Only the fundamental lies below 24 kHz: a sine, mean |x| = 2/pi of its peak.
  EXPECT_NEAR(MeanAbsOverPeak(s, 200, 2436), 2 / M_PI, 0.02);
  // Fades: silent at both ends, rising over about 1.5 ms.
  EXPECT_LT(std::fabs(s[0]), 1e-6);
  EXPECT_LT(std::fabs(s[2635]), 0.01);
  for (size_t i = 0; i < 20; ++i) ASSERT_LT(std::fabs(s[i]), 0.1) << i;
}

TEST(ToneSynth, LowToneIsSquareAndStaysUnderThePeak) {
  ToneSynth synth(kRate);
  synth.Start(1000, kRate);
  auto s = Render(synth, kRate);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, ToneSynth::kPeak * 1.001);
  EXPECT_GT(peak, ToneSynth::kPeak * 0.95);
  EXPECT_NEAR(CrossingFrequency(s, 1000, 47000), 1000, 1);
  EXPECT_GT(MeanAbsOverPeak(s, 1000, 47000), 0.8);  // flat tops: the odd harmonics are there
}

TEST(ToneSynth, FrequencyZeroIsSilenceForTheDuration) {
  ToneSynth synth(kRate);
  synth.Start(0, 1000);
  auto s = Render(synth, 999);
  EXPECT_TRUE(synth.sounding());
  EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; }));
  Render(synth, 1);
  EXPECT_FALSE(synth.sounding());
}

TEST(ToneSynth, StopFadesOutWithinTheRampWithoutAJump) {
  ToneSynth synth(kRate);
  synth.Start(9000, kRate);
  auto before = Render(synth, 1000);
  synth.Stop();
  auto after = Render(synth, 200);
  EXPECT_FALSE(synth.sounding());
  size_t last = 0;
  for (size_t i = 0; i < after.size(); ++i) {
    if (after[i] != 0.0f) last = i;
  }
  EXPECT_LE(last, 80u);  // 1.5 ms is 72 samples
  // A 9 kHz sine of 0.25 moves at most 0.3 a sample; a cut would jump further.
  EXPECT_LT(std::fabs(after[0] - before.back()), 0.31);
  for (size_t i = 1; i < after.size(); ++i) ASSERT_LT(std::fabs(after[i] - after[i - 1]), 0.31);
}

TEST(ToneSynth, ANewToneReplacesTheOldOne) {
  ToneSynth synth(kRate);
  synth.Start(9000, kRate);
  Render(synth, 100);
  // The first tone still has 47,900 samples to go, so a synth that queued the second would go on
  // sounding past the 500 checked here.
  synth.Start(9000, 500);
  Render(synth, 499);
  EXPECT_TRUE(synth.sounding());
  Render(synth, 1);
  EXPECT_FALSE(synth.sounding());
}

}  // namespace
}  // namespace hosts
