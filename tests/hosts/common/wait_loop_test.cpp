// A wait carried out on a host of virtual time: the frames it shows, when it
// ends, and what input and a close do, for hosts that sleep on the clock
// (the window on X11, the page) and one whose own wait wakes for input.
#include "hosts/common/wait_loop.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace hosts {
namespace {

// Microseconds from the start, at timer count 0.
const HostClock kClock({.perf_start = 0, .perf_hz = 1'000'000, .start_counts = 0});
constexpr uint64_t kFrame1 = 14'269;
constexpr uint64_t kFrame2 = 28'537;
constexpr uint64_t kFrame3 = 42'805;
constexpr uint64_t kFrame4 = 57'073;
constexpr uint64_t kFrame5 = 71'341;
constexpr uint64_t kTick1 = 54'926;

struct Arrival {
  uint64_t at;
  bool close = false;  // else a key press or a click
};

class FakeHost final : public pc::Host {
 public:
  // What the loop runs on.
  uint64_t Now() const { return now; }
  bool TakeInput(uint64_t at, pc::Pc& pc) {
    wakes.push_back(at);
    return Arrive(at, pc);
  }
  void Present(pc::Pc& /*pc*/) { frames.push_back(now); }
  bool SleepUntil(uint64_t wake, uint64_t from, pc::Pc& pc) {
    EXPECT_GT(wake, from) << "a sleep that would not sleep";
    if (wakes_for_input && !arrivals.empty() && arrivals.front().at < wake) {
      now = arrivals.front().at;
      return Arrive(now, pc);
    }
    now = wake + late;
    return false;
  }
  void RestUntilInput(uint64_t from, pc::Pc& /*pc*/) {
    rests.push_back(from);
    if (!arrivals.empty()) now = std::max(from, arrivals.front().at);
  }

  // Unused by the loop.
  uint64_t TimerCount() override { return 0; }
  void Wait(pc::WaitKind /*kind*/, pc::Pc& /*pc*/) override {}
  void StartTone(int /*frequency_hz*/, uint64_t /*duration_counts*/) override {}
  void StopTone() override {}
  void WriteConsole(std::string_view /*text*/) override {}
  void LeaveDisplayMode() override {}

  uint64_t now = 0;
  uint64_t late = 0;              // each sleep wakes this much past its time
  bool wakes_for_input = false;   // sleeps in a wait that input ends, as SDL's own
  std::vector<Arrival> arrivals;  // in time order
  std::vector<uint64_t> frames;   // when each was shown
  std::vector<uint64_t> wakes;
  std::vector<uint64_t> rests;  // when each rest began

 private:
  bool Arrive(uint64_t at, pc::Pc& pc) {
    bool any = false;
    while (!arrivals.empty() && arrivals.front().at <= at) {
      if (arrivals.front().close) pc.RequestClose();
      arrivals.erase(arrivals.begin());
      any = true;
    }
    return any;
  }
};

constexpr WaitPlan Retrace(uint64_t frame) {
  return {frame, false, true, WaitTally::kRetrace};
}
constexpr WaitPlan Rest(uint64_t frame) {
  return {frame, false, true, WaitTally::kRetrace, true};
}
constexpr WaitPlan Poll(uint64_t deadline, bool ends_on_input) {
  return {deadline, ends_on_input, false, WaitTally::kPoll};
}

TEST(WaitLoop, FramesShownAndTheEndOfEachWait) {
  const struct {
    const char* what;
    WaitPlan plan;
    uint64_t now;
    uint64_t next_frame;
    std::vector<Arrival> arrivals;
    bool wakes_for_input;
    uint64_t late;
    uint64_t ended;
    std::vector<uint64_t> frames;
    uint64_t next_frame_after;
  } cases[] = {
      // clang-format off
      // what, plan, now, next frame; arrivals, wakes for input, late;
      // where it ended, frames shown, next frame
      {"a retrace shows its frame as it ends, not the one due as it begins", Retrace(kFrame2),
       20'000, kFrame1, {}, false, 0, kFrame2, {kFrame2}, kFrame3},
      {"a poll shows each frame falling due on its way to the tick", Poll(kTick1, true), 20'000,
       kFrame2, {}, false, 0, kTick1, {kFrame2, kFrame3}, kFrame4},
      {"input ends a key poll at the wake that takes it", Poll(kTick1, true), 20'000, kFrame2,
       {{30'000}}, false, 0, kFrame3, {kFrame2}, kFrame3},
      {"input ends a key poll as the host's own wait wakes for it", Poll(kTick1, true), 20'000,
       kFrame2, {{30'000}}, true, 0, 30'000, {kFrame2}, kFrame3},
      {"input leaves a busy poll alone", Poll(kTick1, false), 20'000, kFrame2, {{30'000}}, true,
       0, kTick1, {kFrame2, kFrame3}, kFrame4},
      {"input leaves a retrace alone", Retrace(kFrame2), 20'000, kFrame2, {{25'000}}, true, 0,
       kFrame2, {kFrame2}, kFrame3},
      {"a close ends a retrace at the next wake", Retrace(kFrame3), 30'000, kFrame3,
       {{35'000, true}}, false, 0, kFrame3, {}, kFrame3},
      {"a close ends a retrace as the host's own wait wakes for it", Retrace(kFrame3), 30'000,
       kFrame3, {{35'000, true}}, true, 0, 35'000, {}, kFrame3},
      {"a host woken late shows one frame and skips those it missed", Poll(kTick1, true), 20'000,
       kFrame2, {}, false, 30'000, kFrame2 + 30'000, {kFrame2 + 30'000}, kFrame5},
      {"a wait whose end has passed looks once and ends", Poll(19'000, true), 20'000, kFrame2, {},
       false, 0, 20'000, {}, kFrame2},
      {"a rest sleeps past its frames until input, shows it at once and ends at the next frame",
       Rest(kFrame2), 20'000, kFrame2, {{100'000}}, false, 0, kClock.NextFrameAfter(100'000),
       {100'000, kClock.NextFrameAfter(100'000)},
       kClock.NextFrameAfter(kClock.NextFrameAfter(100'000))},
      {"a close ends a rest at once", Rest(kFrame2), 20'000, kFrame2, {{50'000, true}}, false, 0,
       50'000, {}, kFrame4},
      // clang-format on
  };
  for (const auto& c : cases) {
    FakeHost host;
    pc::Pc pc(host);
    host.now = c.now;
    host.arrivals = c.arrivals;
    host.wakes_for_input = c.wakes_for_input;
    host.late = c.late;
    uint64_t next_frame = c.next_frame;
    EXPECT_EQ(RunWait(c.plan, c.now, next_frame, kClock, host, pc), c.ended) << c.what;
    EXPECT_EQ(host.frames, c.frames) << c.what;
    EXPECT_EQ(next_frame, c.next_frame_after) << c.what;
  }
}

// A quiet poll wakes only at frames and at its end: one wake-up a frame.
TEST(WaitLoop, AQuietPollWakesAtEachFrameAndAtItsEnd) {
  FakeHost host;
  pc::Pc pc(host);
  host.now = 20'000;
  uint64_t next_frame = kFrame2;
  RunWait(Poll(kTick1, true), host.now, next_frame, kClock, host, pc);
  EXPECT_EQ(host.wakes, (std::vector<uint64_t>{20'000, kFrame2, kFrame3, kTick1}));
}

}  // namespace
}  // namespace hosts
