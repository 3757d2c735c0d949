// The PC's record of what the program did between two retrace waits: every
// service and device shows in it when the program uses it, whatever the
// program is, and what the host does during a wait does not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pc/activity.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/image_block.h"
#include "pc/keyboard.h"
#include "pc/pc.h"

namespace pc {
namespace {

// Keeps the record each wait began with; a tick passes in every wait, so
// that delays and pauses end; `during` runs inside the next retrace wait.
class RecordingHost final : public Host {
 public:
  uint64_t TimerCount() override { return now_; }
  void Wait(WaitKind kind, Pc& pc) override {
    records.push_back(pc.retrace_record());
    if (kind == WaitKind::kRetrace && during) std::exchange(during, nullptr)(pc);
    now_ += kCountsPerTick;
  }
  void StartTone(int /*frequency_hz*/, uint64_t /*duration_counts*/) override {}
  void StopTone() override {}
  void WriteConsole(std::string_view /*text*/) override {}
  void LeaveDisplayMode() override {}

  std::vector<RetraceRecord> records;
  std::function<void(Pc&)> during;

 private:
  uint64_t now_ = 0;
};

void Mouse(Pc& pc, int16_t function, int16_t build = 0) {
  int16_t ax = function, bx = 0, cx = 0, dx = 0, left = 0, right = 0;
  pc.MouseCall(ax, bx, cx, dx, left, right, build);
}

// A run that has built its mouse routine and waited for a retrace once.
struct Rig {
  Rig() {
    Mouse(pc, 1, 1);
    pc.WaitRetrace();
  }
  // The record the next retrace wait begins with.
  RetraceRecord NextRetrace() {
    pc.WaitRetrace();
    return host.records.back();
  }
  RecordingHost host;
  Pc pc{host};
};

TEST(RetraceRecord, EveryUseOfThePcShowsBetweenTwoRetraceWaits) {
  const struct {
    const char* what;
    std::function<void(Pc&)> use;
    uint32_t record;
  } cases[] = {
      {"nothing", [](Pc&) {}, 0},
      {"the mouse read", [](Pc& pc) { Mouse(pc, 3); }, kMouseRead},
      {"the pointer shown", [](Pc& pc) { Mouse(pc, 1); }, kMouseControl},
      {"the pointer hidden", [](Pc& pc) { Mouse(pc, 2); }, kMouseControl},
      {"a function the driver lacks", [](Pc& pc) { Mouse(pc, 7); }, kMouseControl},
      {"the routine built again", [](Pc& pc) { Mouse(pc, 3, 1); }, kMouseRead | kMouseControl},
      {"the ticks", [](Pc& pc) { pc.Ticks(); }, kClockRead},
      {"the time of day", [](Pc& pc) { pc.TimeOfDay(); }, kClockRead},
      {"a delay", [](Pc& pc) { pc.Delay(0.1f); }, kClockRead | kOtherWait},
      {"a whole-second pause", [](Pc& pc) { pc.WaitSeconds(1); }, kClockRead | kOtherWait},
      {"a tone", [](Pc& pc) { pc.PlayTone(440, 1); }, kClockRead | kToneChange},
      {"a tone after a tone",
       [](Pc& pc) {
         pc.PlayTone(440, 1);
         pc.PlayTone(440, 1);
       },
       kClockRead | kToneChange | kOtherWait},
      {"the speaker silenced", [](Pc& pc) { pc.PlayTone(440, 0); }, kClockRead | kToneChange},
      {"a key poll that finds a key",
       [](Pc& pc) {
         pc.keyboard.Press(keys::kEnter);
         pc.PollKey();
       },
       kKeyboardRead},
      {"a key poll that waits", [](Pc& pc) { pc.PollKey(); }, kKeyboardRead | kOtherWait},
      {"the buffer read without the PC", [](Pc& pc) { pc.keyboard.PollKey(); }, kKeyboardRead},
      {"the buffer cleared", [](Pc& pc) { pc.keyboard.Clear(); }, kKeyboardRead},
      {"a pixel", [](Pc& pc) { pc.screen.Plot(5, 5, 1); }, kScreenWrite},
      {"a line", [](Pc& pc) { pc.screen.Line(0, 0, 9, 9, 1, LineKind::kLine); }, kScreenWrite},
      {"a box", [](Pc& pc) { pc.screen.Line(0, 0, 9, 9, 1, LineKind::kBox); }, kScreenWrite},
      {"a filled box", [](Pc& pc) { pc.screen.Line(0, 0, 9, 9, 1, LineKind::kFilledBox); },
       kScreenWrite},
      {"a block copied",
       [](Pc& pc) {
         BlockStore store = MakeBlockStore(4);
         pc.screen.Grab(0, 0, 1, 1, store);
         pc.screen.Copy(10, 10, store, CopyAction::kCopy);
       },
       kScreenWrite},
      {"the screen cleared", [](Pc& pc) { pc.screen.Clear(); }, kScreenWrite},
      {"the pixels written whole", [](Pc& pc) { pc.screen.WritablePixels()[0] = 1; }, kScreenWrite},
      // Reading the screen, or drawing where nothing shows, changes nothing.
      {"a block grabbed",
       [](Pc& pc) {
         BlockStore store = MakeBlockStore(4);
         pc.screen.Grab(0, 0, 1, 1, store);
       },
       0},
      {"a pixel off the screen", [](Pc& pc) { pc.screen.Plot(-1, 5, 1); }, 0},
      {"a reseed", [](Pc& pc) { pc.random.Reseed(1.5); }, kRandomUse},
      {"a random draw", [](Pc& pc) { pc.random.NextRandom(); }, kRandomUse},
      {"the random state set", [](Pc& pc) { pc.random.set_state(7); }, kRandomUse},
      {"a file opened", [](Pc& pc) { pc.files.Open("none.img", OpenMode::kRead); }, kFileAccess},
      {"a name looked up",
       [](Pc& pc) {
         std::filesystem::path path;
         pc.files.Resolve("none.img", path);
       },
       kFileAccess},
  };
  uint32_t shown = kNoRetraceYet;  // the one use no pass between two waits can make
  for (const auto& c : cases) {
    shown |= c.record;
    Rig rig;
    c.use(rig.pc);
    EXPECT_EQ(rig.NextRetrace().since_last_retrace, c.record) << c.what;
    // The record is of one pass only.
    Mouse(rig.pc, 3);
    EXPECT_EQ(rig.NextRetrace().since_last_retrace, uint32_t{kMouseRead}) << c.what;
  }
  EXPECT_EQ(shown, kEveryActivity) << "a use of the PC without its case here";
}

TEST(RetraceRecord, InputIsThatOfTheLastRetraceWaitAlone) {
  const struct {
    const char* what;
    std::function<void(Pc&)> input;
    bool counts;
  } cases[] = {
      {"none", [](Pc&) {}, false},
      {"a move", [](Pc& pc) { pc.mouse.MoveTo(10, 10); }, true},
      {"a move to where the pointer is", [](Pc& pc) { pc.mouse.MoveTo(320, 100); }, false},
      {"a button", [](Pc& pc) { pc.mouse.SetButtons(kRightButton); }, true},
      {"a key", [](Pc& pc) { pc.keyboard.Press(keys::Char('a')); }, true},
      {"Shift", [](Pc& pc) { pc.keyboard.PressWithoutKey(); }, true},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.host.during = c.input;
    rig.pc.WaitRetrace();
    const RetraceRecord after = rig.NextRetrace();
    EXPECT_EQ(after.input_in_last_retrace, c.counts) << c.what;
    EXPECT_EQ(after.since_last_retrace, 0u) << c.what;
    EXPECT_FALSE(rig.NextRetrace().input_in_last_retrace) << c.what;
  }
}

// The host (or a replay's driver) looking at the run in a wait is not the
// program doing anything.
TEST(RetraceRecord, WhatTheHostDoesInAWaitIsNotThePrograms) {
  Rig rig;
  rig.host.during = [](Pc& pc) {
    pc.TimeOfDay();
    pc.screen.Plot(1, 1, 1);
    pc.random.RandomState();
  };
  rig.pc.WaitRetrace();
  EXPECT_EQ(rig.NextRetrace(), (RetraceRecord{0, false}));
}

TEST(RetraceRecord, TheRunStartsWithNoRetraceBehindIt) {
  RecordingHost host;
  Pc pc(host);
  pc.WaitSeconds(1);
  ASSERT_FALSE(host.records.empty());
  EXPECT_EQ(host.records.front().since_last_retrace, uint32_t{kNoRetraceYet} | kClockRead);
  pc.WaitRetrace();
  EXPECT_EQ(host.records.back().since_last_retrace,
            uint32_t{kNoRetraceYet} | kClockRead | kOtherWait);
  pc.WaitRetrace();
  EXPECT_EQ(host.records.back().since_last_retrace, 0u);
}

}  // namespace
}  // namespace pc
