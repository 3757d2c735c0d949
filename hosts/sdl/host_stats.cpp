/*
 * Keeps running totals of waits, presents and rests, and writes them as text lines to a file named
 * by the environment. Counting goes on whether or not a file is open, while everything that writes
 * checks file_ first, so callers need not know if statistics are wanted. Report writes the count
 * lines and sets when the next periodic one falls due.
 */
#include "hosts/sdl/host_stats.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace hosts::sdl {

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;

double UnixSeconds() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

HostStats::~HostStats() {
  if (file_ != nullptr) std::fclose(file_);
}

void HostStats::Open(uint64_t start_ns, std::string_view renderer, std::string_view video_driver) {
  const char* path = std::getenv("KWAD_SDL_STATS");
  if (path == nullptr || *path == '\0') return;
  file_ = std::fopen(path, "w");
  start_ns_ = start_ns;
  if (file_ == nullptr) return;
  // A string_view need not end in a null, which %s relies on, hence the copies.
  std::fprintf(file_, "renderer %s audio on-demand video %s\n", std::string(renderer).c_str(),
               std::string(video_driver).c_str());
}

void HostStats::CountWait(WaitTally tally) {
  if (tally == WaitTally::kRetrace) ++retrace_waits_;
  if (tally == WaitTally::kPoll) ++polls_;
}

void HostStats::CountPresent() {
  ++presents_;
  if (file_ == nullptr || first_present_written_) return;
  std::fprintf(file_, "first_present_unix_s %.6f\n", UnixSeconds());
  // Flushed at once, so a reader of the file sees the line while the program still runs.
  std::fflush(file_);
  first_present_written_ = true;
}

void HostStats::ReportIfDue(uint64_t now_ns) {
  // next_report_ns_ starts at 0, so the first call reports at once.
  if (now_ns >= next_report_ns_) Report(now_ns);
}

void HostStats::RestBegins(uint64_t now_ns) {
  ++rests_;
  Report(now_ns);
}

void HostStats::RestEnds(uint64_t now_ns) {
  Report(now_ns);
}

void HostStats::Report(uint64_t now_ns) {
  if (file_ == nullptr) return;
  // Counted from this line, whatever caused it: after a rest that ends at 5.2 s, the next periodic
  // line is due at 6.2 s.
  next_report_ns_ = now_ns + kNsPerSecond;
  std::fprintf(file_, "t_s %.3f retrace %llu presents %llu polls %llu rests %llu\n",
               static_cast<double>(now_ns - start_ns_) / static_cast<double>(kNsPerSecond),
               static_cast<unsigned long long>(retrace_waits_),
               static_cast<unsigned long long>(presents_), static_cast<unsigned long long>(polls_),
               static_cast<unsigned long long>(rests_));
  std::fflush(file_);
}

}  // namespace hosts::sdl
