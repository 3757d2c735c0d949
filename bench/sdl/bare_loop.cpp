// kwad-bare-loop SECONDS: the cheapest a program can be that wakes once a
// display frame. It sleeps to each frame of a 70.086 Hz grid on
// CLOCK_MONOTONIC and does nothing else, for SECONDS; bench/sdl/run.sh
// measures it in the same seconds as the game's idle play loop, so the
// game's cost reads as a ratio to this floor on the same machine and load.
//
// Prints "ready" once its first frame has passed, then nothing.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr uint64_t kFrameRate_millihz = 70086;
constexpr uint64_t kNsPerS = 1'000'000'000;
constexpr uint64_t kLongestRun_s = 24 * 3600;

uint64_t ToNs(const timespec& t) {
  return static_cast<uint64_t>(t.tv_sec) * kNsPerS + static_cast<uint64_t>(t.tv_nsec);
}

timespec FromNs(uint64_t ns) {
  timespec t{};
  t.tv_sec = static_cast<time_t>(ns / kNsPerS);
  t.tv_nsec = static_cast<long>(ns % kNsPerS);
  return t;
}

// Frame k starts k / 70.086 s after the start, computed from k each time so
// the grid never drifts.
uint64_t FrameOffsetNs(uint64_t k) {
  return k * kNsPerS * 1000 / kFrameRate_millihz;
}

bool ParseSeconds(const char* text, uint64_t& seconds) {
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

}  // namespace

int main(int argc, char** argv) {
  uint64_t seconds = 0;
  if (argc != 2 || !ParseSeconds(argv[1], seconds)) {
    std::fprintf(stderr, "usage: kwad-bare-loop SECONDS   (a whole number, 1 to %llu)\n",
                 static_cast<unsigned long long>(kLongestRun_s));
    return 2;
  }
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t start = ToNs(now);
  const uint64_t end = start + seconds * kNsPerS;
  for (uint64_t k = 1;; ++k) {
    const uint64_t wake = start + FrameOffsetNs(k);
    if (wake > end) break;
    const timespec at = FromNs(wake);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
    if (k == 1) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
  return 0;
}
