// kwad-bare-loop SECONDS: the cheapest a program can be that wakes once a
// display frame. It sleeps to each frame of a 70.086 Hz grid on
// CLOCK_MONOTONIC and does nothing else, for SECONDS; bench/sdl/run.sh
// measures it in the same seconds as the game's idle play loop, so the
// game's cost reads as a ratio to this floor on the same machine and load.
//
// Prints "ready" once its first frame has passed, then nothing.

#include <cstdint>
#include <cstdio>

#include "floor_program.h"

int main(int argc, char** argv) {
  uint64_t seconds = 0;
  if (argc != 2 || !floors::ParseSeconds(argv[1], seconds)) {
    std::fprintf(stderr, "usage: kwad-bare-loop SECONDS   (a whole number, 1 to %llu)\n",
                 static_cast<unsigned long long>(floors::kLongestRun_s));
    return 2;
  }
  const uint64_t start = floors::NowNs();
  const uint64_t end = start + seconds * floors::kNsPerS;
  for (uint64_t k = 1;; ++k) {
    const uint64_t wake = start + floors::FrameOffsetNs(k);
    if (wake > end) break;
    floors::SleepUntilNs(wake);
    if (k == 1) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
  return 0;
}
