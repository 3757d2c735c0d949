/*
 * Converts between the host counter, timer counts and display frames. HostClock measures from the
 * fixed starting point it was built with, so rounding errors do not add up from call to call.
 * Going from the counter to counts rounds down and coming back rounds up, so a wait until
 * PerfAtCounts's result finds the count reached.
 */
#include "hosts/common/host_clock.h"

#include "pc/hardware.h"

namespace hosts {

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1000000000;

// a * b / c rounded up.
uint64_t MulDivUp(uint64_t a, uint64_t b, uint64_t c) {
  uint64_t r = a % c;
  return (a / c) * b + (r * b) / c + ((r * b) % c != 0 ? 1 : 0);
}

}  // namespace

uint64_t MulDiv(uint64_t a, uint64_t b, uint64_t c) {
  // Split a so that the product of the remainder stays below 2^64.
  return (a / c) * b + (a % c) * b / c;
}

uint64_t CountsSinceMidnight(int hour, int minute, int second, uint32_t part_ns) {
  uint64_t whole_s = (static_cast<uint64_t>(hour) * 60 + minute) * 60 + second;
  return whole_s * pc::kTimer_hz + MulDiv(part_ns, pc::kTimer_hz, kNanosecondsPerSecond);
}

HostClock::HostClock(const Start& start)
    : perf_start_(start.perf_start),
      perf_hz_(start.perf_hz == 0 ? 1 : start.perf_hz),
      start_counts_(start.start_counts) {}

uint64_t HostClock::CountsAt(uint64_t perf) const {
  if (perf <= perf_start_) return start_counts_;
  return start_counts_ + MulDiv(perf - perf_start_, pc::kTimer_hz, perf_hz_);
}

uint64_t HostClock::PerfAtCounts(uint64_t counts) const {
  if (counts <= start_counts_) return perf_start_;
  return perf_start_ + MulDivUp(counts - start_counts_, perf_hz_, pc::kTimer_hz);
}

uint64_t HostClock::NextFrameAfter(uint64_t perf) const {
  // Frame k starts at ceil(k * perf_hz * 1000 / 70086) counter steps.
  uint64_t elapsed = perf > perf_start_ ? perf - perf_start_ : 0;
  // The plus one makes the result strictly later even on a frame boundary. With a 1 MHz counter
  // and no time elapsed, frame is 1 and starts at step 14269, which is 14268.2 rounded up.
  uint64_t frame = MulDiv(elapsed, pc::kFrameRate_millihz, perf_hz_ * 1000) + 1;
  return perf_start_ + MulDivUp(frame, perf_hz_ * 1000, pc::kFrameRate_millihz);
}

uint64_t HostClock::NextTickAfter(uint64_t perf) const {
  return PerfAtCounts((CountsAt(perf) / pc::kCountsPerTick + 1) * pc::kCountsPerTick);
}

}  // namespace hosts
