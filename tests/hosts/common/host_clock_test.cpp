/*
 * Checks the conversions between a host performance counter and the PC timer, which runs at
 * 1193180 counts a second. A clock is built from a counter start, a counter rate and a starting
 * count; CountsAt maps counter values to counts and PerfAtCounts goes back. The frame and tick
 * functions return the counter value to wait for. The tests ask for exact results, so rounding
 * errors must not add up over time.
 */
#include "hosts/common/host_clock.h"

#include <gtest/gtest.h>

#include "pc/hardware.h"

namespace hosts {
namespace {

// Nanoseconds in a second; used as perf_hz it makes one counter step one nanosecond.
constexpr uint64_t kNs = 1000000000;

TEST(CountsSinceMidnight, WholeAndPartSeconds) {
  EXPECT_EQ(CountsSinceMidnight(0, 0, 0, 0), 0u);
  EXPECT_EQ(CountsSinceMidnight(0, 0, 1, 0), 1193180u);
  // Half a second is 596590 counts. Parts of a count are dropped, so one nanosecond before
  // midnight still gives 1193179 in the last second.
  EXPECT_EQ(CountsSinceMidnight(12, 0, 0, 500000000), 43200ull * 1193180 + 596590);
  EXPECT_EQ(CountsSinceMidnight(23, 59, 59, 999999999), 86399ull * 1193180 + 1193179);
}

TEST(HostClock, CountsFollowTheCounterAndNeverGoBack) {
  const uint64_t start = 123456789;
  const uint64_t at_noon = CountsSinceMidnight(12, 0, 0, 0);
  // Thirty days of nanoseconds times 1193180 is about 3 x 10^21, far more than 64 bits hold, so
  // the conversion cannot be one plain 64-bit product.
  HostClock clock({.perf_start = start, .perf_hz = kNs, .start_counts = at_noon});
  EXPECT_EQ(clock.CountsAt(start), at_noon);
  EXPECT_EQ(clock.CountsAt(start - 1000), at_noon);  // a reading from before the start
  EXPECT_EQ(clock.CountsAt(start + kNs), at_noon + 1193180);
  EXPECT_EQ(clock.CountsAt(start + kNs / 2), at_noon + 596590);
  // A month on, with no overflow and no drift.
  EXPECT_EQ(clock.CountsAt(start + 30 * 86400 * kNs), at_noon + 30ull * 86400 * 1193180);
  uint64_t last = 0;
  for (uint64_t t = start; t < start + 2 * kNs; t += 7919) {
    uint64_t counts = clock.CountsAt(t);
    ASSERT_GE(counts, last);
    last = counts;
  }
}

TEST(HostClock, PerfAtCountsIsTheFirstCounterValueReachingIt) {
  for (uint64_t hz : {kNs, uint64_t{10000000}, uint64_t{3579545}}) {
    HostClock clock({.perf_start = 1000, .perf_hz = hz, .start_counts = 5000});
    for (uint64_t counts = 5000; counts < 5000 + 3 * 65536; counts += 4099) {
      uint64_t perf = clock.PerfAtCounts(counts);
      ASSERT_GE(clock.CountsAt(perf), counts) << hz;
      // At the start value there is nothing earlier to compare: CountsAt(999) is held at 5000,
      // which is not below 5000.
      if (perf > 1000) {
        ASSERT_LT(clock.CountsAt(perf - 1), counts) << hz;
      }
    }
  }
}

TEST(HostClock, FramesAt70086MilliHzWithoutDrift) {
  const uint64_t start = 42;
  HostClock clock({.perf_start = start, .perf_hz = kNs});
  uint64_t t = start;
  for (int frame = 1; frame <= 70086; ++frame) {
    // A frame is not a whole number of nanoseconds, so adding up one rounded length would miss the
    // exact 1000 s expected at the end.
    uint64_t next = clock.NextFrameAfter(t);
    ASSERT_GT(next, t);
    ASSERT_LE(next - t, 14268328u);  // one frame is 14.2682 ms
    t = next;
  }
  EXPECT_EQ(t, start + 1000 * kNs);  // 70086 frames are exactly 1000 s
}

TEST(HostClock, ALateCallerWaitsForTheNextFrameOnTheGrid) {
  HostClock clock({.perf_hz = kNs});
  const uint64_t frame1 = clock.NextFrameAfter(0);
  // The answer comes from the fixed grid, not from the time of the call plus one frame, which
  // would be 3.5.
  const uint64_t frame3 = clock.NextFrameAfter(frame1 * 2 + frame1 / 2);  // 2.5 frames in
  EXPECT_EQ(frame3, clock.NextFrameAfter(clock.NextFrameAfter(frame1)));
  EXPECT_EQ(clock.NextFrameAfter(frame1 - 1), frame1);
  EXPECT_GT(clock.NextFrameAfter(frame1), frame1);  // exactly on a frame: the one after
}

// A poll of the time of day sleeps to the next tick: not before, not later.
TEST(HostClock, NextTickAfterIsTheFirstCounterValueOfTheNextTick) {
  HostClock clock({.perf_hz = kNs});
  for (uint64_t t :
       {uint64_t{0}, uint64_t{1}, uint64_t{54925000}, uint64_t{54925494}, uint64_t{3600} * kNs}) {
    const uint64_t next = clock.NextTickAfter(t);
    const uint64_t tick = clock.CountsAt(t) / pc::kCountsPerTick;
    // Together the two checks fix `next` exactly: the tick number has gone up by one there, and
    // one counter step earlier it has not.
    EXPECT_EQ(clock.CountsAt(next) / pc::kCountsPerTick, tick + 1) << t;
    EXPECT_EQ(clock.CountsAt(next - 1) / pc::kCountsPerTick, tick) << t;
  }
}

}  // namespace
}  // namespace hosts
