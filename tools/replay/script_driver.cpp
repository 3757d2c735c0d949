/*
 * Steps through the parsed commands as the host reports input points. AtInputPoint runs Execute on
 * the command at next_ until an outcome says to stop, and FinishCommand moves on and clears the
 * per-command state. PassIdlePolls is the shortcut for polls and ticks: it shares started_,
 * target_ and polls_left_ with Execute, so a count may be worked off partly through either. A
 * failure goes through FailAt, which ends the script and closes the run.
 */
#include "tools/replay/script_driver.h"

#include <algorithm>
#include <ostream>

#include "game/pointer_mapping.h"
#include "hosts/headless/png_encoder.h"
#include "pc/hardware.h"
#include "pc/mouse_driver.h"
#include "pc/pointer.h"
#include "tools/replay/run_state.h"
#include "tools/safe_files/output_file.h"

namespace replay {

using pc::WaitKind;

// The run and both streams are held by reference, so they must outlive the driver; the script and
// name are its own.
ScriptDriver::ScriptDriver(Script script, game::Run& run, std::string name, std::ostream& out,
                           std::ostream& err)
    : script_(std::move(script)), run_(run), name_(std::move(name)), out_(out), err_(err) {}

int ScriptDriver::next_line() const {
  return next_ < script_.commands.size() ? script_.commands[next_].line : 0;
}

// Moving next_ to the end makes the loop in AtInputPoint stop, and commands_left() then gives 0.
// The command reference stays valid because commands are never erased.
void ScriptDriver::FailAt(const Command& command, const std::string& message, pc::Pc& pc) {
  err_ << name_ << ":" << command.line << ": " << message << "\n";
  failed_ = true;
  next_ = script_.commands.size();
  pc.RequestClose();
}

ScriptDriver::Outcome ScriptDriver::AwaitPoll(const Command& command, WaitKind kind, pc::Pc& pc,
                                              hosts::headless::HeadlessHost& host) {
  // The report's key wait ends only on a key or the end of the run: no
  // play-loop poll can come after it.
  if (kind == WaitKind::kFatalKey) {
    err_ << "\n";  // the report's last line waits unfinished for the key
    FailAt(command,
           command.verb + " can never run: the program is at " +
               std::string(hosts::headless::WaitKindName(kind)),
           pc);
    return Outcome::kNext;
  }
  // The first wait fixes the start and later calls measure from it; FinishCommand clears it so
  // that the next command gets a full allowance.
  const uint64_t now = host.TimerCount();
  if (!poll_wait_start_) poll_wait_start_ = now;
  if (now - *poll_wait_start_ >= hosts::headless::kStallLimitCounts) {
    FailAt(command,
           command.verb + " waited a day of virtual time for a play-loop poll; the program is at " +
               std::string(hosts::headless::WaitKindName(kind)),
           pc);
    return Outcome::kNext;
  }
  return Outcome::kWait;
}

void ScriptDriver::FinishCommand() {
  // After FailAt next_ is already at the end; stepping past it would make the unsigned subtraction
  // in commands_left() wrap.
  if (next_ < script_.commands.size()) ++next_;
  started_ = false;
  poll_wait_start_.reset();
}

void ScriptDriver::BeginCount(const Command& command, uint64_t tick) {
  // Execute and PassIdlePolls both call this each time they meet the command, so only the first
  // call may set the count.
  if (started_) return;
  started_ = true;
  polls_left_ = command.count;
  target_ = tick + static_cast<uint64_t>(command.count);
}

void ScriptDriver::AtInputPoint(WaitKind kind, pc::Pc& pc, hosts::headless::HeadlessHost& host) {
  while (next_ < script_.commands.size()) {
    const Outcome outcome = Execute(script_.commands[next_], kind, pc, host);
    if (outcome == Outcome::kWait) return;
    FinishCommand();
    // The command is finished but the input point is spent, so the next command waits for another
    // call.
    if (outcome == Outcome::kUsedUp) return;
  }
  if (!pc.closing()) pc.RequestClose();
}

uint64_t ScriptDriver::PassIdlePolls(uint64_t most, hosts::headless::HeadlessHost& host) {
  if (next_ >= script_.commands.size()) return 0;  // the end of the script closes the run
  const Command& command = script_.commands[next_];
  using Kind = Command::Kind;
  if (command.kind != Kind::kPolls && command.kind != Kind::kTicks) return 0;
  BeginCount(command, host.TimerCount() / pc::kCountsPerTick);
  // The next command runs at the first poll on the tick reached.
  if (command.kind == Kind::kTicks)
    return std::min(host.PollsBefore(target_ * pc::kCountsPerTick), most);
  // Each poll is counted off; the next command runs at the poll after the last.
  const uint64_t passed = std::min(static_cast<uint64_t>(polls_left_), most);
  polls_left_ -= static_cast<int64_t>(passed);
  // With polls 0 nothing passes here, and Execute finishes the command instead, leaving the input
  // point free for the next one.
  if (passed > 0 && polls_left_ == 0) FinishCommand();
  return passed;
}

ScriptDriver::Outcome ScriptDriver::Execute(Command& command, WaitKind kind, pc::Pc& pc,
                                            hosts::headless::HeadlessHost& host) {
  using Kind = Command::Kind;
  const bool at_poll = kind == WaitKind::kRetrace;
  switch (command.kind) {
    case Kind::kDump:
      out_ << RunState(run_).dump() << std::endl;
      return Outcome::kNext;
    case Kind::kTones:
      out_ << TonesJson(host.tones()).dump() << std::endl;
      return Outcome::kNext;
    case Kind::kShot: {
      // A path that is not a regular file (a FIFO, a device) is refused at
      // once: nothing is opened there, so nothing can wait on it.
      std::vector<uint8_t> png;
      std::string error;
      safe_files::FileError failure;
      if (!hosts::headless::EncodeScreenPng(pc::ComposeDisplay(pc.screen, pc.mouse), &png,
                                            &error)) {
        FailAt(command, "cannot write " + command.text + ": " + error, pc);
      } else if (!safe_files::WriteOutputFile(command.text, png, &failure)) {
        FailAt(command, "cannot write " + command.text + ": " + failure.reason, pc);
      }
      return Outcome::kNext;
    }
    case Kind::kKey:
      pc.keyboard.Press(command.key);
      // Two key lines in a row therefore land at two input points, never both at one.
      return Outcome::kUsedUp;
    case Kind::kMove:
      if (!at_poll) return AwaitPoll(command, kind, pc, host);
      game::PointMouseAt(pc.mouse, command.x, command.y);
      return Outcome::kNext;
    case Kind::kButtonMove: {
      if (!at_poll) return AwaitPoll(command, kind, pc, host);
      const gfx::RegionTable& regions = run_.region_table;
      // Index 0 means no such button.
      if (const int i = regions.Find(command.text); i != 0) {
        game::PointMouseAt(pc.mouse, regions.CentreX(i), regions.CentreY(i));
        return Outcome::kNext;
      }
      FailAt(command, "button " + command.text + " is not on the screen", pc);
      // kNext is right after a failure too: next_ is at the end, so nothing more runs.
      return Outcome::kNext;
    }
    case Kind::kPress:
    case Kind::kRelease: {
      if (!at_poll) return AwaitPoll(command, kind, pc, host);
      const uint16_t buttons = pc.mouse.buttons();
      // Only the left button's bit changes; the others keep their state.
      pc.mouse.SetButtons(static_cast<uint16_t>(
          command.kind == Kind::kPress ? buttons | pc::kLeftButton : buttons & ~pc::kLeftButton));
      return Outcome::kUsedUp;
    }
    case Kind::kPolls:
      BeginCount(command, host.TimerCount() / pc::kCountsPerTick);
      // Tested before at_poll, so polls 0 passes at any input point.
      if (polls_left_ == 0) return Outcome::kNext;
      if (!at_poll) return AwaitPoll(command, kind, pc, host);
      // A poll came, so the day's limit applies to each gap between polls, not to the whole count.
      poll_wait_start_.reset();
      // For polls 3 the outcomes are kWait, kWait, kUsedUp, and the next command runs at the
      // fourth poll.
      return --polls_left_ == 0 ? Outcome::kUsedUp : Outcome::kWait;
    case Kind::kTicks:
      BeginCount(command, host.TimerCount() / pc::kCountsPerTick);
      // Whole ticks are compared: ticks 5 begun anywhere within tick 100 ends once the count
      // reaches 105.
      return host.TimerCount() / pc::kCountsPerTick >= target_ ? Outcome::kNext : Outcome::kWait;
  }
  return Outcome::kNext;
}

}  // namespace replay
