// The recorder between a PC and a host that gives input: what it writes,
// read back and given by the player to a fresh PC running the same
// program, leaves that PC exactly as the host left the first one; lines are
// on their way before a wait that may rest; what the host reads of the
// clock inside its own wait is not the program's and is not written.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/common/wait_policy.h"
#include "hosts/recording/recording_format.h"
#include "hosts/recording/session_player.h"
#include "hosts/recording/session_recorder.h"
#include "pc/hardware.h"
#include "pc/pc.h"

namespace recording {
namespace {

constexpr uint64_t kFrameCounts = 17025;

// A host whose waits give what the test says: the n-th wait of a kind (from
// 0) runs the step kept for it. Each wait lets a fitting time pass.
class StepHost : public pc::Host {
 public:
  using Step = std::function<void(pc::Pc&, StepHost&)>;
  std::map<std::pair<pc::WaitKind, int>, Step> steps;

  uint64_t TimerCount() override { return now_; }
  void Wait(pc::WaitKind kind, pc::Pc& pc) override {
    switch (kind) {
      case pc::WaitKind::kRetrace:
        now_ += kFrameCounts;
        break;
      case pc::WaitKind::kPauseTick:
        now_ += pc::kCountsPerTick;
        break;
      case pc::WaitKind::kToneWait:
        now_ = std::max(now_, pc.tone_end_count());
        break;
      default:
        now_ += 1193;
        break;
    }
    const int n = waits_of_kind_[kind]++;
    ++waits_;
    const auto step = steps.find({kind, n});
    if (step != steps.end()) step->second(pc, *this);
  }
  void StartTone(int, uint64_t) override {}
  void StopTone() override {}
  void WriteConsole(std::string_view) override {}
  void LeaveDisplayMode() override {}

  void Advance(uint64_t counts) { now_ += counts; }
  // Waits so far, this one included while its step runs.
  int waits() const { return waits_; }

 private:
  uint64_t now_ = 1'000'000;
  int waits_ = 0;
  std::map<pc::WaitKind, int> waits_of_kind_;
};

// A program of the PC's services alone, as the game uses them: the mouse
// read at every frame, a key read, two tones, a busy wait and a pause that
// a key cuts short, until the run is closed.
void Program(pc::Pc& pc) {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0, left = 0, right = 0;
  pc.MouseCall(ax, bx, cx, dx, left, right, 1);
  for (int frame = 0; frame < 40 && !pc.closing(); ++frame) {
    ax = 3;
    pc.MouseCall(ax, bx, cx, dx, left, right, 0);
    pc.WaitRetrace();
    if (frame == 3) pc.PollKey();
    if (frame == 6) pc.Delay(0.1f);
    if (frame == 8) {
      pc.PlayTone(440, 2);
      pc.PlayTone(880, 1);
    }
    if (frame == 10) pc.WaitSeconds(3);
  }
}

// The play loop at its barest: the mouse read at each frame, nothing else.
void MouseLoop(pc::Pc& pc) {
  int16_t ax = 3, bx = 0, cx = 0, dx = 0, left = 0, right = 0;
  pc.MouseCall(ax, bx, cx, dx, left, right, 1);
  while (!pc.closing()) {
    ax = 3;
    pc.MouseCall(ax, bx, cx, dx, left, right, 0);
    pc.WaitRetrace();
  }
}

// The run recorded: its text, and the PC as the host left it.
struct Session {
  std::string text;
  std::unique_ptr<StepHost> host = std::make_unique<StepHost>();
  std::unique_ptr<SessionRecorder> recorder;
  std::unique_ptr<pc::Pc> pc;
};

void RunRecorded(Session& session, void (*program)(pc::Pc&) = Program) {
  session.recorder = std::make_unique<SessionRecorder>(
      *session.host, Header{kFormatVersion, "1.0", "0123456789abcdef", "headless"},
      [&session](std::string_view line) { session.text += line; });
  session.pc = std::make_unique<pc::Pc>(*session.recorder);
  program(*session.pc);
  session.recorder->End(Ending::kClose);
}

Recording Parsed(const std::string& text) {
  auto parsed = Parse(text);
  if (const auto* error = std::get_if<ParseError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message << "\n" << text;
    return {};
  }
  return std::get<Recording>(std::move(parsed));
}

void Press(pc::Pc& pc, char c) {
  pc.keyboard.Press(pc::keys::Char(c));
}

// Every kind of input a host gives, at every kind of wait.
void GiveEverything(StepHost& host) {
  using pc::WaitKind;
  host.steps[{WaitKind::kRetrace, 1}] = [](pc::Pc& pc, StepHost&) { pc.mouse.MoveTo(326, 98); };
  host.steps[{WaitKind::kRetrace, 2}] = [](pc::Pc& pc, StepHost&) { pc.mouse.MoveTo(17, 190); };
  host.steps[{WaitKind::kKeyPoll, 0}] = [](pc::Pc& pc, StepHost&) { Press(pc, 'q'); };
  host.steps[{WaitKind::kRetrace, 4}] = [](pc::Pc& pc, StepHost&) {
    pc.mouse.SetButtons(pc::kLeftButton);
  };
  host.steps[{WaitKind::kRetrace, 5}] = [](pc::Pc& pc, StepHost&) {
    pc.mouse.SetButtons(0);
    pc.mouse.MoveTo(18, 191);
  };
  // Shift pressed during a busy wait, a key during a tone wait.
  host.steps[{WaitKind::kBusyPoll, 2}] = [](pc::Pc& pc, StepHost&) {
    pc.keyboard.PressWithoutKey();
  };
  host.steps[{WaitKind::kToneWait, 0}] = [](pc::Pc& pc, StepHost&) { Press(pc, 'a'); };
  // The pause's third tick: a key ends it.
  host.steps[{WaitKind::kPauseTick, 2}] = [](pc::Pc& pc, StepHost&) { Press(pc, 'b'); };
  // The buffer filled past its 15 keys: the rest dropped, Shift too.
  host.steps[{WaitKind::kRetrace, 13}] = [](pc::Pc& pc, StepHost&) {
    for (char c = 'c'; c < 'c' + 16; ++c) Press(pc, c);
    pc.keyboard.PressWithoutKey();
  };
  host.steps[{WaitKind::kRetrace, 14}] = [](pc::Pc& pc, StepHost&) {
    pc.mouse.SetButtons(pc::kLeftButton | pc::kRightButton);
    Press(pc, 'z');
  };
  // A rest: the wait lasted three seconds.
  host.steps[{WaitKind::kRetrace, 17}] = [](pc::Pc&, StepHost& h) { h.Advance(3 * pc::kTimer_hz); };
  host.steps[{WaitKind::kRetrace, 20}] = [](pc::Pc& pc, StepHost&) {
    pc.mouse.MoveTo(640, 0);
    pc.RequestClose();
  };
}

TEST(SessionRecorder, WritesWhatAPlayerNeedsToLeaveAFreshPcTheSame) {
  Session session;
  GiveEverything(*session.host);
  RunRecorded(session);
  const pc::Pc& live = *session.pc;
  ASSERT_TRUE(live.closing());
  ASSERT_EQ(live.keyboard.size(), pc::Keyboard::kCapacity);

  const Recording recording = Parsed(session.text);
  ASSERT_EQ(recording.ending, Ending::kClose);
  SessionPlayer player(recording);
  pc::Pc replayed(player);
  player.Attach(replayed);
  Program(replayed);
  player.Finish(Ending::kClose);

  EXPECT_FALSE(player.parting()) << player.parting()->Describe() << "\n" << session.text;
  EXPECT_FALSE(player.cut_short());
  EXPECT_EQ(replayed.mouse.x(), live.mouse.x());
  EXPECT_EQ(replayed.mouse.y(), live.mouse.y());
  EXPECT_EQ(replayed.mouse.buttons(), live.mouse.buttons());
  ASSERT_EQ(replayed.keyboard.size(), live.keyboard.size());
  for (int i = 0; i < live.keyboard.size(); ++i) {
    EXPECT_EQ(replayed.keyboard.at(i), live.keyboard.at(i)) << "key " << i;
  }
  EXPECT_EQ(replayed.keyboard.presses(), live.keyboard.presses());
  EXPECT_EQ(replayed.keyboard.keystrokes(), live.keyboard.keystrokes());
  EXPECT_EQ(replayed.keyboard.reads(), live.keyboard.reads());
  EXPECT_EQ(replayed.closing(), live.closing());
  EXPECT_EQ(replayed.tone_end_count(), live.tone_end_count());
}

TEST(SessionRecorder, HandsEveryLineOnBeforeAWaitThatMayRest) {
  Session session;
  StepHost& host = *session.host;
  host.steps[{pc::WaitKind::kRetrace, 1}] = [](pc::Pc& pc, StepHost&) { pc.mouse.MoveTo(300, 90); };
  host.steps[{pc::WaitKind::kRetrace, 2}] = [](pc::Pc& pc, StepHost&) {
    pc.mouse.SetButtons(pc::kLeftButton);
  };
  // Frames 3 to 5 give nothing: from frame 4 on each may rest, and whatever
  // the program got before it is written out when it begins.
  int checked = 0;
  for (int frame = 4; frame <= 5; ++frame) {
    host.steps[{pc::WaitKind::kRetrace, frame}] = [&session, &checked](pc::Pc& pc, StepHost& h) {
      ASSERT_TRUE(hosts::MayRest(pc.retrace_record()));
      const Recording so_far = Parsed(session.text);
      EXPECT_FALSE(so_far.ending);
      uint32_t answers = 0;
      for (const Entry& entry : so_far.entries) {
        const auto* wait = std::get_if<WaitAnswer>(&entry);
        ASSERT_NE(wait, nullptr);
        answers += wait->repeat;
      }
      EXPECT_EQ(answers, static_cast<uint32_t>(h.waits() - 1)) << session.text;
      ++checked;
    };
  }
  host.steps[{pc::WaitKind::kRetrace, 6}] = [](pc::Pc& pc, StepHost&) { pc.RequestClose(); };
  RunRecorded(session, MouseLoop);
  EXPECT_EQ(checked, 2);
}

TEST(SessionRecorder, LeavesOutTheClockReadingsOfTheHostsOwnWait) {
  // A host that reads the time of day through the PC inside its waits, as a
  // script's dump does, records the same as one that does not.
  Session quiet;
  GiveEverything(*quiet.host);
  RunRecorded(quiet);

  Session reading;
  GiveEverything(*reading.host);
  for (const pc::WaitKind kind : {pc::WaitKind::kRetrace, pc::WaitKind::kBusyPoll,
                                  pc::WaitKind::kPauseTick, pc::WaitKind::kKeyPoll}) {
    for (int n = 0; n < 20; ++n) {
      auto& step = reading.host->steps[{kind, n}];
      step = [given = step](pc::Pc& pc, StepHost& h) {
        pc.TimeOfDay();
        if (given) given(pc, h);
        pc.Ticks();
      };
    }
  }
  RunRecorded(reading);
  EXPECT_EQ(reading.text, quiet.text);
}

}  // namespace
}  // namespace recording
