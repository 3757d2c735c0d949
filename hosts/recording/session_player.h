#pragma once
// Plays a recorded session back: a host that gives the program the
// recording's answers in order, so the run goes exactly as it went. Each
// request of the program is held against what the recording has next, and
// each stage the run enters against the recording's mark; the first thing
// that differs is where the replay parts from the recording, and the run is
// closed there.
//
// With no viewer the replay runs as fast as the program can. Watched, it
// goes at the recorded pace through a real host (the window, the page),
// which shows the screen with the recorded pointer and sounds the tones;
// the viewer's own input never reaches the program, and a close of that
// host (Esc, the window closed) ends the replay.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/recording/recording_format.h"
#include "pc/host.h"
#include "pc/pc.h"

namespace recording {

struct Parting {
  uint32_t line = 0;
  std::string stage;  // the stage the run was in, or was entering
  std::string what;   // "the recording has score 12000, the game 11750"
  // "line N, stage S: what"
  std::string Describe() const;
};

class SessionPlayer : public pc::Host {
 public:
  explicit SessionPlayer(const Recording& recording);
  ~SessionPlayer() override;

  // The PC this plays to; before the run starts.
  void Attach(pc::Pc& pc) { pc_ = &pc; }
  // Whether a mark's screen digest must match (not on another data set,
  // whose pictures differ).
  void set_compare_screens(bool compare) { compare_screens_ = compare; }
  // Where the fatal-error report's text goes when unwatched (default: nowhere).
  void set_console(std::function<void(std::string_view)> console) { console_ = std::move(console); }
  // Watch through `viewer` (which must not give the program input itself).
  void WatchOn(pc::Host& viewer);

  // The run enters a stage, as `mark` says. Held against the recording's
  // mark only after an answer since the last one, as the recorder wrote them.
  void CheckMark(const Mark& mark);
  // The run has ended as `ending` says: what the recording has left is a parting.
  void Finish(Ending ending);

  const std::optional<Parting>& parting() const { return parting_; }
  // The viewer ended the replay before its end.
  bool stopped_by_viewer() const { return stopped_by_viewer_; }
  // The recording had no end line (its session was cut off) and the run
  // was closed where it stops.
  bool cut_short() const { return cut_short_; }

  uint64_t TimerCount() override;
  void Wait(pc::WaitKind kind, pc::Pc& pc) override;
  void StartTone(int frequency_hz, uint64_t duration_counts) override;
  void StopTone() override;
  void ReportFileError(std::string_view file, std::string_view reason) override;
  void WriteConsole(std::string_view text) override;
  void LeaveDisplayMode() override;

 private:
  bool stopped() const { return parting_ || stopped_by_viewer_ || cut_short_ || finished_; }
  void Stop();
  // The entry the program's request meets, or null (the replay stopped).
  const Entry* Next(std::string_view request);
  void Part(uint32_t line, std::string stage, std::string what);
  void Advance();
  void Apply(const WaitAnswer& wait, uint32_t line, pc::Pc& pc);
  // Watching: lets the viewer show a frame or a tick pass.
  void Show(pc::WaitKind kind, const WaitAnswer& wait, pc::Pc& pc);
  void ViewerWait(pc::WaitKind kind, pc::Pc& pc);
  void PaceTo(uint64_t recorded_count);

  const Recording& recording_;
  size_t next_ = 0;            // the entry the next request meets
  uint32_t repeats_used_ = 0;  // of a repeated wait there
  pc::Pc* pc_ = nullptr;
  std::string stage_ = "StartUp";
  uint64_t last_count_ = 0;
  bool compare_screens_ = true;
  std::optional<Parting> parting_;
  bool stopped_by_viewer_ = false;
  bool cut_short_ = false;
  bool finished_ = false;
  bool answered_since_mark_ = true;  // the run is over; readings after it get its last time
  std::function<void(std::string_view)> console_;

  pc::Host* viewer_ = nullptr;
  std::unique_ptr<pc::Pc> shadow_;  // what the viewer shows
  // A recorded count and the viewer's count at the same moment, the pace
  // of the timer readings that follow until the next retrace wait.
  std::optional<std::pair<uint64_t, uint64_t>> anchor_;
};

}  // namespace recording
