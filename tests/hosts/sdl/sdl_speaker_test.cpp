// The speaker's device life cycle on SDL's disk audio driver, which needs no
// sound hardware and writes what the device plays to a file: opened by a
// tone, closed after a second of silence, SDL's audio shut down after half a
// minute, and opened again by the next tone each time. The time the speaker
// is given is made up; only the audio thread's playing is waited for.
#include "hosts/sdl/sdl_speaker.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace hosts::sdl {
namespace {

constexpr int kToneHz = 9000;
constexpr uint64_t kOneTick_counts = 65536;

class SdlSpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", played_.c_str(), 1);
    // The disk driver warns of itself at every open.
    SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
  }

  // Whether the file the device plays into holds a tone (float samples
  // well above silence); no file, no tone.
  bool Played() const {
    std::ifstream in(played_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t at = 0; at + sizeof(float) <= bytes.size(); at += sizeof(float)) {
      float sample = 0;
      std::memcpy(&sample, &bytes[at], sizeof sample);
      if (std::fabs(sample) > 0.1f) return true;
    }
    return false;
  }

  // Polls until `check` holds, for at most 10 s of real time.
  static bool Eventually(const std::function<bool()>& check) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!check()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  // The host's idle calls, `step_ms` of made-up time apart, until the
  // speaker has done what `done` waits for; false if it never does.
  bool IdleUntil(uint64_t& now_ms, uint64_t step_ms, const std::function<bool()>& done) {
    return Eventually([&] {
      speaker_.Idle(now_ms += step_ms);
      return done();
    });
  }

  // A tone from a closed speaker opens the device, and it is heard.
  void ExpectToneOpensAndPlays(const char* when, uint64_t now_ms) {
    SCOPED_TRACE(when);
    std::filesystem::remove(played_);
    speaker_.Start(kToneHz, kOneTick_counts, now_ms);
    EXPECT_TRUE(speaker_.device_open());
    EXPECT_TRUE(Eventually([&] { return Played(); })) << "no tone reached the device";
  }

  test_support::TempDir dir_;
  std::filesystem::path played_ = dir_ / "played.raw";
  SdlSpeaker speaker_;
};

TEST_F(SdlSpeakerTest, EachToneAfterTheDeviceClosedOpensItAgain) {
  EXPECT_FALSE(speaker_.active());
  EXPECT_FALSE(std::filesystem::exists(played_)) << "a device before any tone";

  ExpectToneOpensAndPlays("the first tone", 0);
  uint64_t now_ms = 999;
  speaker_.Idle(now_ms);
  EXPECT_TRUE(speaker_.device_open()) << "closed before a second of silence";

  // Closed after a second of silence; SDL's audio stays up for a while.
  ASSERT_TRUE(IdleUntil(now_ms, 100, [&] { return !speaker_.device_open(); }));
  EXPECT_TRUE(speaker_.active());

  ExpectToneOpensAndPlays("the next tone, SDL's audio still up", now_ms);

  // Half a minute of silence shuts SDL's audio down as well.
  ASSERT_TRUE(IdleUntil(now_ms, 1000, [&] { return !speaker_.active(); }));
  EXPECT_FALSE(speaker_.device_open());

  ExpectToneOpensAndPlays("the next tone, SDL's audio shut down", now_ms);
  speaker_.Shutdown();
  EXPECT_FALSE(speaker_.active());
}

// A host at rest sleeps until the time IdleDue_ms names: Idle then closes
// the device, and at the next time named shuts SDL's audio down; a moment
// sooner it does nothing, and once all is shut there is nothing to wake for.
TEST_F(SdlSpeakerTest, IdleActsAtTheTimeItIsDue) {
  EXPECT_EQ(speaker_.IdleDue_ms(), std::nullopt);
  ExpectToneOpensAndPlays("a tone", 0);
  EXPECT_EQ(speaker_.IdleDue_ms(), 1000u);

  // While the tone sounds Idle puts the time off; it ends in real time.
  ASSERT_TRUE(Eventually([&] {
    speaker_.Idle(*speaker_.IdleDue_ms());
    return !speaker_.device_open();
  }));
  ASSERT_TRUE(speaker_.active());
  const uint64_t shut_down_ms = *speaker_.IdleDue_ms();
  speaker_.Idle(shut_down_ms - 1);
  EXPECT_TRUE(speaker_.active()) << "shut down before its time";
  speaker_.Idle(shut_down_ms);
  EXPECT_FALSE(speaker_.active());
  EXPECT_EQ(speaker_.IdleDue_ms(), std::nullopt);
}

TEST_F(SdlSpeakerTest, MutedItOpensNothingAndUnmutedItPlaysAgain) {
  speaker_.set_muted(true);
  speaker_.Start(kToneHz, kOneTick_counts, 0);
  EXPECT_FALSE(speaker_.active());
  EXPECT_FALSE(std::filesystem::exists(played_));

  speaker_.set_muted(false);
  ExpectToneOpensAndPlays("unmuted", 0);
}

}  // namespace
}  // namespace hosts::sdl
