#pragma once
// Records a session as it is played: a host between the PC and the real
// host, passing everything on and writing down each answer the program got
// (the timer's readings, what each wait gave) and the run's marks at each
// stage change. Lines are handed on as they are complete, and the line
// under way before any wait that may rest, so that at rest nothing is held
// back and nothing more is written until input comes.

#include <string_view>

#include "hosts/recording/recording_format.h"
#include "pc/host.h"
#include "pc/pc.h"

namespace recording {

class SessionRecorder : public pc::Host {
 public:
  SessionRecorder(pc::Host& inner, const Header& header, Writer::Emit emit);

  // The run as a stage begins (game::StageObserver through the program).
  // A mark with no answer since the last one is left out: the run went
  // there from the last mark without a word from the host, so a replay
  // that agreed there agrees here (SessionPlayer leaves it out too).
  void AddMark(const Mark& mark);
  // The end line; nothing is recorded after it.
  void End(Ending ending);

  uint64_t TimerCount() override;
  void Wait(pc::WaitKind kind, pc::Pc& pc) override;
  void StartTone(int frequency_hz, uint64_t duration_counts) override {
    inner_.StartTone(frequency_hz, duration_counts);
  }
  void StopTone() override { inner_.StopTone(); }
  void ReportFileError(std::string_view file, std::string_view reason) override {
    inner_.ReportFileError(file, reason);
  }
  void WriteConsole(std::string_view text) override { inner_.WriteConsole(text); }
  void LeaveDisplayMode() override { inner_.LeaveDisplayMode(); }

 private:
  pc::Host& inner_;
  Writer writer_;
  bool ended_ = false;
  bool in_wait_ = false;
  bool answered_since_mark_ = true;
};

}  // namespace recording
