#pragma once
// The host's sense of time, from one monotonic counter alone: the PC's
// 1193180 Hz timer counts (started at the local time of day once, so they
// never jump when the wall clock is set) and the 70.086 Hz display frames.

#include <cstdint>

namespace hosts {

// a * b / c rounded down, without overflow for a up to 2^64 and b * c < 2^64.
uint64_t MulDiv(uint64_t a, uint64_t b, uint64_t c);

// Timer counts from midnight to the given local time of day.
uint64_t CountsSinceMidnight(int hour, int minute, int second, uint32_t part_ns);

class HostClock {
 public:
  // Where the clock starts: the host counter's value then and its rate, and
  // the timer counts since midnight that moment stands for.
  struct Start {
    uint64_t perf_start = 0;
    uint64_t perf_hz = 0;  // 0 is taken as 1
    uint64_t start_counts = 0;
  };

  explicit HostClock(const Start& start);

  // Timer counts since the midnight before the start, at counter value `perf`.
  uint64_t CountsAt(uint64_t perf) const;

  // The first counter value at which CountsAt reaches `counts`.
  uint64_t PerfAtCounts(uint64_t counts) const;

  // The start of the first display frame strictly after `perf`. Frames are
  // laid on a fixed grid from the start, so a late caller skips to the next
  // one, as a program polling the retrace bit does.
  uint64_t NextFrameAfter(uint64_t perf) const;

  // The first counter value at which the next clock tick (1/18.2 s) after
  // `perf` has come: no reading of the time of day changes sooner.
  uint64_t NextTickAfter(uint64_t perf) const;

  uint64_t perf_hz() const { return perf_hz_; }

 private:
  uint64_t perf_start_;
  uint64_t perf_hz_;
  uint64_t start_counts_;
};

}  // namespace hosts
