// The counts file bench/sdl/run.sh reads (KWAD_SDL_STATS), line for line: how
// the screen is shown, the first frame's time of day, then the counts once a
// second from the first wait on, and at once as a rest begins and ends.
#include "hosts/sdl/host_stats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace hosts::sdl {
namespace {

constexpr uint64_t kStart_ns = 7'000'000'000;
constexpr uint64_t kMs = 1'000'000;

TEST(HostStats, TheFileTheBenchmarkReads) {
  test_support::TempDir dir;
  const std::string path = (dir / "stats").string();
  setenv("KWAD_SDL_STATS", path.c_str(), 1);
  {
    HostStats stats;
    stats.Open(kStart_ns, "surface", "x11");
    stats.CountWait(WaitTally::kRetrace);
    stats.CountPresent();
    stats.CountWait(WaitTally::kPoll);
    stats.CountWait(WaitTally::kUncounted);
    stats.ReportIfDue(kStart_ns + 14 * kMs);  // the first wait reports
    stats.CountWait(WaitTally::kRetrace);
    stats.CountPresent();
    stats.ReportIfDue(kStart_ns + 1013 * kMs);  // not a second since the last line
    stats.ReportIfDue(kStart_ns + 1014 * kMs);
    stats.RestBegins(kStart_ns + 1100 * kMs);
    stats.ReportIfDue(kStart_ns + 1200 * kMs);  // a line was just written
    stats.RestEnds(kStart_ns + 9000 * kMs);
    stats.CountWait(WaitTally::kRetrace);
    stats.ReportIfDue(kStart_ns + 9999 * kMs);  // a second from the rest's end
    stats.ReportIfDue(kStart_ns + 10000 * kMs);
  }
  unsetenv("KWAD_SDL_STATS");
  const std::string text = test_support::ReadText(path);
  EXPECT_TRUE(
      std::regex_match(text, std::regex("renderer surface audio on-demand video x11\n"
                                        "first_present_unix_s [0-9]+\\.[0-9]{6}\n"
                                        "t_s 0\\.014 retrace 1 presents 1 polls 1 rests 0\n"
                                        "t_s 1\\.014 retrace 2 presents 2 polls 1 rests 0\n"
                                        "t_s 1\\.100 retrace 2 presents 2 polls 1 rests 1\n"
                                        "t_s 9\\.000 retrace 2 presents 2 polls 1 rests 1\n"
                                        "t_s 10\\.000 retrace 3 presents 2 polls 1 rests 1\n")))
      << text;
}

}  // namespace
}  // namespace hosts::sdl
