#pragma once
// What the floor programs share: the 70.086 Hz frame grid they wake on, the
// monotonic clock they sleep on, and their SECONDS argument.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace floors {

inline constexpr uint64_t kFrameRate_millihz = 70086;
inline constexpr uint64_t kNsPerS = 1'000'000'000;
inline constexpr uint64_t kLongestRun_s = 24 * 3600;

// Frame k starts k / 70.086 s after the start, computed from k each time so
// the grid never drifts.
constexpr uint64_t FrameOffsetNs(uint64_t k) {
  return k * kNsPerS * 1000 / kFrameRate_millihz;
}

inline uint64_t NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * kNsPerS + static_cast<uint64_t>(now.tv_nsec);
}

// To an absolute time, so a wake is never early and the grid never slips.
inline void SleepUntilNs(uint64_t ns) {
  const timespec at{static_cast<time_t>(ns / kNsPerS), static_cast<long>(ns % kNsPerS)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

// A whole number of seconds, 1 to kLongestRun_s.
inline bool ParseSeconds(const char* text, uint64_t& seconds) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (text[0] < '0' || text[0] > '9' || errno != 0 || *end != '\0' || value == 0 ||
      value > kLongestRun_s) {
    return false;
  }
  seconds = value;
  return true;
}

}  // namespace floors
