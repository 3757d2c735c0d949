#pragma once
// Feeds a run from a script at the program's input points.
//
// At each input point the commands run in order until one has to wait:
// - dump, shot, tones and move run at once (move and the pointing half of a
//   button click wait for a play-loop poll first);
// - key presses a key and uses up the input point, of whatever kind;
// - press and release wait for a play-loop poll and use it up, so a click is
//   the button down at one poll and up at the next;
// - polls N uses up N play-loop polls; ticks N lets the clock move N ticks on
//   from where the command began, at any kind of input point.
// When every command has run the run is asked to close, as QUIT ends it.
//
// At rest the host may let the polls of a polls or ticks command pass at
// once: nothing else happens at them.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "game/run.h"
#include "hosts/headless/headless_host.h"
#include "tools/replay/script.h"

namespace replay {

class ScriptDriver : public hosts::headless::Driver {
 public:
  // `name` prefixes messages; `out` takes dumps and tones, `err` messages.
  ScriptDriver(Script script, game::Run& run, std::string name, std::ostream& out,
               std::ostream& err);

  void AtInputPoint(pc::WaitKind kind, pc::Pc& pc, hosts::headless::HeadlessHost& host) override;
  uint64_t PassIdlePolls(uint64_t most, hosts::headless::HeadlessHost& host) override;

  // A command failed during the run (a button not on the screen, a shot
  // that could not be written); the run was closed there.
  bool failed() const { return failed_; }
  // Commands not run because the program ended first.
  std::size_t commands_left() const { return script_.commands.size() - next_; }
  // The script line of the first command not run.
  int next_line() const;

 private:
  // What running the current command left: the next command may run at this
  // same input point (kNext), at the next one (kUsedUp), or this command must
  // wait for a later one (kWait).
  enum class Outcome { kNext, kUsedUp, kWait };
  Outcome Execute(Command& command, pc::WaitKind kind, pc::Pc& pc,
                  hosts::headless::HeadlessHost& host);
  // A command that needs a play-loop poll, at another kind of input point:
  // it waits, unless no poll can come (after a fatal error) or none came
  // for a day of virtual time, and then it fails.
  Outcome AwaitPoll(const Command& command, pc::WaitKind kind, pc::Pc& pc,
                    hosts::headless::HeadlessHost& host);
  void FailAt(const Command& command, const std::string& message, pc::Pc& pc);
  // The current command is done; the next one has not begun.
  void FinishCommand();
  // Polls and ticks keep their count from where they began.
  void BeginCount(const Command& command, uint64_t tick);

  Script script_;
  game::Run& run_;
  std::string name_;
  std::ostream& out_;
  std::ostream& err_;
  std::size_t next_ = 0;
  bool started_ = false;  // the current command has begun (polls and ticks)
  uint64_t target_ = 0;   // ticks: the tick count to reach
  int64_t polls_left_ = 0;
  std::optional<uint64_t> poll_wait_start_;  // timer count when it began waiting for a poll
  bool failed_ = false;
};

}  // namespace replay
