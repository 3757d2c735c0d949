#pragma once
// Counts of what the host did, for the benchmark script (bench/sdl/run.sh):
// written to the file named by KWAD_SDL_STATS, a line when the window first
// shows something and a line of counts once a second while the program
// runs, and as a rest begins and ends (the program wakes for no line).
// Without the variable nothing is opened and nothing is written.

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "hosts/common/wait_policy.h"

namespace hosts::sdl {

class HostStats {
 public:
  HostStats() = default;
  HostStats(const HostStats&) = delete;
  HostStats& operator=(const HostStats&) = delete;
  ~HostStats();

  // Opens the file KWAD_SDL_STATS names, if any, and writes how the host
  // shows the screen (`renderer`, a word). `start_ns` is the start on the
  // host's clock.
  void Open(uint64_t start_ns, std::string_view renderer, std::string_view video_driver);

  void CountWait(WaitTally tally);
  // A frame that updated the window; the first is written with its time of day.
  void CountPresent();
  // The counts so far, when a second has passed since the last line.
  void ReportIfDue(uint64_t now_ns);
  // A rest counted, and the counts written at once, since the program may
  // sleep for long; and written again as it wakes.
  void RestBegins(uint64_t now_ns);
  void RestEnds(uint64_t now_ns);

 private:
  void Report(uint64_t now_ns);

  std::FILE* file_ = nullptr;
  uint64_t retrace_waits_ = 0;
  uint64_t presents_ = 0;
  uint64_t polls_ = 0;
  uint64_t rests_ = 0;
  uint64_t start_ns_ = 0;
  uint64_t next_report_ns_ = 0;
  bool first_present_written_ = false;
};

}  // namespace hosts::sdl
