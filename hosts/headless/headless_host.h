#pragma once
// The headless host: virtual time and scripted input, so every run is
// exactly repeatable. Time starts at a given time of day and moves only when
// the program waits: to the next display frame at a retrace wait, 1 ms at a
// busy-wait poll or keyboard poll, to the next clock tick at a pause (unless
// a key pressed at that moment ends it), to the end of the tone sounding at a
// tone wait. Reading files and drawing take no time.
//
// At rest (hosts::MayRest: every poll repeats the last until input comes) a
// retrace wait lets the polls its driver would do nothing at pass at once:
// time jumps to the first one where the driver acts, and the program only
// runs again after it, having missed nothing but identical polls.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/pc.h"

namespace hosts::headless {

class HeadlessHost;

// What the program is doing while it waits, for messages.
std::string_view WaitKindName(pc::WaitKind kind);

// No run may wait longer than this without its driver being asked for input
// (or, without a driver, at all): a day of virtual time. The game's own
// waits are seconds long, so reaching it means the run would never end.
inline constexpr uint64_t kStallLimitCounts = uint64_t{pc::kTicksPerDay} * pc::kCountsPerTick;

// Feeds a run: called at every input point (a retrace wait, a tick of a
// whole-second pause, a keyboard poll of the line entry field, the
// fatal-error key wait) before time moves on.
class Driver {
 public:
  virtual ~Driver() = default;
  virtual void AtInputPoint(pc::WaitKind kind, pc::Pc& pc, HeadlessHost& host) = 0;

  // At rest, at a play-loop poll and before AtInputPoint there: how many
  // polls, this one first and at most `most`, the driver would do nothing
  // at, neither give input nor look at the run. They pass as if it had been
  // asked at each (it counts them off), and the host moves its time past
  // them. The default lets none pass.
  virtual uint64_t PassIdlePolls(uint64_t /*most*/, HeadlessHost& /*host*/) { return 0; }
};

struct ToneRecord {
  uint64_t start_count;  // timer count when it started
  int frequency_hz;
  uint64_t duration_counts;
  bool operator==(const ToneRecord&) const = default;
};

class HeadlessHost : public pc::Host {
 public:
  // Starts at the first clock tick whose reading is at or after the time of
  // day, in hundredths of a second (default 12:00:00.00).
  explicit HeadlessHost(uint32_t start_hundredths = 12 * 3600 * 100);

  void set_driver(Driver* driver) { driver_ = driver; }

  // A guard for runs without a driver: once this much virtual time has
  // passed, the run is asked to close.
  void set_time_limit_counts(uint64_t counts) { limit_counts_ = counts; }

  // Where the fatal-error report goes as well as into console() (may be null).
  void set_console_echo(std::ostream* out) { echo_ = out; }

  // Whether the host rests (on unless set off): a run gives the same
  // output either way, only with fewer polls of the program.
  void set_rest(bool rest) { rest_ = rest; }

  // The run was closed because it waited kStallLimitCounts without its
  // driver being asked for input; stall_wait() is the wait it was in.
  bool stalled() const { return stalled_; }
  pc::WaitKind stall_wait() const { return stall_wait_; }

  uint64_t TimerCount() override { return now_; }
  void Wait(pc::WaitKind kind, pc::Pc& pc) override;
  void StartTone(int frequency_hz, uint64_t duration_counts) override;
  void StopTone() override;
  void WriteConsole(std::string_view text) override;
  void LeaveDisplayMode() override { display_left_ = true; }

  // Moves virtual time on by whole counts of the 1193180 Hz timer.
  void Advance(uint64_t counts) { now_ += counts; }

  // The play-loop polls from now on that come before timer count `count`,
  // the one now included, while each wait lasts to the next frame.
  uint64_t PollsBefore(uint64_t count) const;

  uint64_t start_count() const { return start_; }
  const std::vector<ToneRecord>& tones() const { return tones_; }
  const std::string& console() const { return console_; }
  bool display_left() const { return display_left_; }
  // Retrace waits that passed, each rested poll one of them.
  uint64_t frames() const { return frames_; }
  // Polls that passed at rest, without the program running.
  uint64_t rested_polls() const { return rested_polls_; }

 private:
  // The frame under way at timer count `count`, counted from the start.
  uint64_t FrameAt(uint64_t count) const;
  void PassIdlePolls();

  Driver* driver_ = nullptr;
  bool rest_ = true;
  uint64_t rested_polls_ = 0;
  uint64_t start_;
  uint64_t now_;
  uint64_t frames_ = 0;
  uint64_t limit_counts_ = 0;
  uint64_t waited_counts_ = 0;  // time spent in waits since the driver was last asked
  bool stalled_ = false;
  pc::WaitKind stall_wait_ = pc::WaitKind::kRetrace;
  std::vector<ToneRecord> tones_;
  std::string console_;
  std::ostream* echo_ = nullptr;
  bool display_left_ = false;
};

}  // namespace hosts::headless
