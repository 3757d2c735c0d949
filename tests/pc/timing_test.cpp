// Delay, whole-second pauses and the tone, on the headless host's virtual time.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "hosts/headless/headless_host.h"
#include "pc/clock.h"
#include "pc/pc.h"

namespace pc {
namespace {

using hosts::headless::HeadlessHost;
using hosts::headless::ToneRecord;

// Runs a callback at every input point.
class CallbackDriver : public hosts::headless::Driver {
 public:
  explicit CallbackDriver(std::function<void(WaitKind, Pc&, HeadlessHost&)> f) : f_(std::move(f)) {}
  void AtInputPoint(WaitKind kind, Pc& pc, HeadlessHost& host) override { f_(kind, pc, host); }

 private:
  std::function<void(WaitKind, Pc&, HeadlessHost&)> f_;
};

uint64_t TickOf(HeadlessHost& host) {
  return host.TimerCount() / kCountsPerTick;
}

// How many changes of the clock reading a delay lasts.
int ReadingChangesDuring(float seconds, uint32_t start_hundredths) {
  HeadlessHost host(start_hundredths);
  host.Advance(kCountsPerTick / 3);  // start between two ticks
  Pc pc(host);
  const uint64_t start_tick = TickOf(host);
  pc.Delay(seconds);
  return static_cast<int>(TickOf(host) - start_tick);
}

TEST(Delay, EndsAtTheClockChangeThatPassesTheTarget) {
  const struct {
    float seconds;
    uint32_t start_hundredths;
    int changes;
  } cases[] = {
      {0.0f, 4320000, 1},
      {0.002f, 4320000, 1},
      {0.2f, 4320000, 4},
      // Past 65536 s a single steps by 1/128 s: start + 0.2 rounds up past
      // the fourth reading, which a target kept in double would not.
      {0.2f, 6558380, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadingChangesDuring(c.seconds, c.start_hundredths), c.changes)
        << c.seconds << " s from " << c.start_hundredths;
  }
}

TEST(Delay, ThatCrossesMidnightEndsOnTime) {
  // Start on the last tick of the day: the reading falls back to 0 during the wait.
  HeadlessHost host(8639990);
  Pc pc(host);
  const uint64_t start_tick = TickOf(host);
  ASSERT_EQ(start_tick, kTicksPerDay - 1);
  pc.Delay(0.2f);
  EXPECT_LE(TickOf(host) - start_tick, 5u);
  EXPECT_GE(TickOf(host) - start_tick, 3u);
}

// A clock that moves on by a fixed step at every reading, so two readings
// taken one after the other can fall on either side of midnight.
class SteppingHost : public pc::Host {
 public:
  SteppingHost(uint64_t start_count, uint64_t step_counts)
      : now_(start_count), step_(step_counts) {}
  uint64_t TimerCount() override {
    const uint64_t now = now_;
    now_ += step_;
    return now;
  }
  void Wait(WaitKind, Pc&) override {}
  void StartTone(int, uint64_t) override {}
  void StopTone() override {}
  void WriteConsole(std::string_view) override {}
  void LeaveDisplayMode() override {}
  uint64_t count() const { return now_; }

 private:
  uint64_t now_;
  uint64_t step_;
};

TEST(Delay, BegunAsMidnightFallsBetweenTwoReadingsStillWaits) {
  // The first reading is the day's last count; the next one is already on
  // the new day. Start day and start time must come from the same reading.
  const uint64_t start = uint64_t{kTicksPerDay} * kCountsPerTick - 1;
  SteppingHost host(start, kCountsPerTick / 8);
  Pc pc(host);
  pc.Delay(0.2f);
  const uint64_t ticks = (host.count() - start) / kCountsPerTick;
  EXPECT_GE(ticks, 3u);
  EXPECT_LE(ticks, 5u);
}

TEST(WaitSeconds, CountsItsTicksUnlessAKeyIsPressed) {
  for (int32_t seconds : {1, 2, 5, 6}) {
    HeadlessHost host;
    Pc pc(host);
    const uint64_t start = TickOf(host);
    pc.WaitSeconds(seconds);
    EXPECT_EQ(TickOf(host) - start, static_cast<uint64_t>(PauseTicks(seconds))) << seconds;
  }
}

TEST(WaitSeconds, AKeyPressEndsItAndStaysInTheBuffer) {
  HeadlessHost host;
  int points = 0;
  CallbackDriver driver([&](WaitKind kind, Pc& pc, HeadlessHost&) {
    if (kind == WaitKind::kPauseTick && ++points == 10) pc.keyboard.Press(keys::Char('x'));
  });
  host.set_driver(&driver);
  Pc pc(host);
  pc.keyboard.Press(keys::Char('a'));  // waiting before the pause: does not end it
  const uint64_t start = TickOf(host);
  pc.WaitSeconds(6);
  EXPECT_EQ(TickOf(host) - start, 9u) << "ends at the tenth poll, after nine ticks";
  EXPECT_EQ(pc.keyboard.PollKey(), "a");
  EXPECT_EQ(pc.keyboard.PollKey(), "x");
}

TEST(WaitSeconds, OutsideTheCountedRangeOnlyAKeyEndsIt) {
  for (int32_t seconds : {0, -1, 131072}) {
    HeadlessHost host;
    CallbackDriver driver([&](WaitKind, Pc& pc, HeadlessHost& h) {
      if (TickOf(h) - h.start_count() / kCountsPerTick == 500) pc.keyboard.Press(keys::kEsc);
    });
    host.set_driver(&driver);
    Pc pc(host);
    pc.WaitSeconds(seconds);
    EXPECT_EQ(TickOf(host) - host.start_count() / kCountsPerTick, 500u) << seconds;
  }
}

TEST(PlayTone, RejectsBadArguments) {
  const struct {
    int16_t frequency;
    float duration;
    bool ok;
  } cases[] = {{9000, 1, true},      {37, 1, true},          {0, 1, true},
               {36, 1, false},       {1, 1, false},          {-1, 1, false},
               {9000, -0.5f, false}, {9000, 65535.4f, true}, {9000, 65535.6f, false},
               {9000, 0, true}};
  for (const auto& c : cases) {
    HeadlessHost host;
    Pc pc(host);
    if (c.ok) {
      EXPECT_NO_THROW(pc.PlayTone(c.frequency, c.duration)) << c.frequency << " " << c.duration;
    } else {
      try {
        pc.PlayTone(c.frequency, c.duration);
        ADD_FAILURE() << c.frequency << " " << c.duration;
      } catch (const FatalError& e) {
        EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
      }
    }
  }
}

TEST(PlayTone, ReturnsAtOnceButASecondToneWaitsForTheFirst) {
  HeadlessHost host;
  Pc pc(host);
  const uint64_t t0 = host.TimerCount();
  pc.PlayTone(9000, 1);
  EXPECT_EQ(host.TimerCount(), t0) << "the first tone does not wait";
  pc.PlayTone(440, 2);
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[0], (hosts::headless::ToneRecord{t0, 9000, kCountsPerTick}));
  EXPECT_GE(host.tones()[1].start_count, t0 + kCountsPerTick);
  EXPECT_EQ(host.tones()[1].duration_counts, 2 * kCountsPerTick);
  // Duration 0 silences: the next tone need not wait.
  pc.PlayTone(0, 0);
  const uint64_t t1 = host.TimerCount();
  pc.PlayTone(9000, 1);
  EXPECT_EQ(host.tones().back().start_count, t1);
}

TEST(PlayTone, FrequencyZeroIsSilentButOccupiesTheSpeakerForItsDuration) {
  HeadlessHost host;
  Pc pc(host);
  const uint64_t t0 = host.TimerCount();
  pc.PlayTone(0, 3);
  EXPECT_EQ(host.TimerCount(), t0);
  pc.PlayTone(9000, 1);
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[0], (hosts::headless::ToneRecord{t0, 0, 3 * kCountsPerTick}));
  EXPECT_GE(host.tones()[1].start_count, t0 + 3 * kCountsPerTick);
  EXPECT_LT(host.tones()[1].start_count, t0 + 4 * kCountsPerTick);
}

// However the first tone lies against the clock's ticks, the second one
// starts on the count where the first ends.
TEST(PlayTone, ASecondToneStartsTheMomentTheFirstEnds) {
  const struct {
    uint64_t into_tick;  // counts past a tick at the first tone's start
    float ticks;
  } cases[] = {{0, 1}, {kCountsPerTick / 3, 1}, {kCountsPerTick - 1, 1}, {12345, 2.5f}};
  for (const auto& c : cases) {
    HeadlessHost host;
    host.Advance(c.into_tick);
    Pc pc(host);
    pc.PlayTone(9000, c.ticks);
    pc.PlayTone(440, 1);
    ASSERT_EQ(host.tones().size(), 2u);
    const ToneRecord& first = host.tones()[0];
    EXPECT_EQ(host.tones()[1].start_count, first.start_count + first.duration_counts)
        << c.into_tick << " counts into a tick, " << c.ticks << " ticks";
  }
}

// Keys typed ahead are read without a wait; only an empty buffer lets a
// poll's time pass, and a key pressed in that time is the poll's.
TEST(PollKey, ReadsWaitingKeysAtOnceAndWaitsOnlyWhenNoneIs) {
  HeadlessHost host;
  int points = 0;
  CallbackDriver driver([&](WaitKind kind, Pc& pc, HeadlessHost&) {
    EXPECT_EQ(kind, WaitKind::kKeyPoll);
    if (++points == 2) pc.keyboard.Press(keys::Char('z'));
  });
  host.set_driver(&driver);
  Pc pc(host);
  for (char c : std::string("abcde")) pc.keyboard.Press(keys::Char(c));
  const uint64_t t0 = host.TimerCount();
  for (char c : std::string("abcde")) EXPECT_EQ(pc.PollKey(), std::string(1, c));
  EXPECT_EQ(host.TimerCount(), t0) << "five waiting keys took time";
  EXPECT_EQ(points, 0);

  EXPECT_EQ(pc.PollKey(), "") << "the buffer is empty";
  EXPECT_EQ(points, 1);
  const uint64_t one_poll = host.TimerCount() - t0;
  EXPECT_GT(one_poll, 0u);
  EXPECT_EQ(pc.PollKey(), "z") << "pressed during the poll";
  EXPECT_EQ(points, 2);
  EXPECT_EQ(host.TimerCount() - t0, 2 * one_poll);
}

TEST(Pc, ClosingEndsEveryWaitAtOnce) {
  HeadlessHost host;
  Pc pc(host);
  pc.RequestClose();
  const uint64_t t0 = host.TimerCount();
  pc.WaitSeconds(0);
  pc.Delay(1000.0f);
  pc.WaitRetrace();
  EXPECT_EQ(pc.PollKey(), "");
  EXPECT_EQ(host.TimerCount(), t0);
}

}  // namespace
}  // namespace pc
