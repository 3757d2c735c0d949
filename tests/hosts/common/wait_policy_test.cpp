// The wait policy: every kind of wait at three moments of the host's clock
// (inside a frame, a moment before a clock tick, exactly on a frame), a
// tone wait for tones that end past a tick, on one, or already, and the
// rest rule over everything the program can have done since its last
// retrace wait.
#include "hosts/common/wait_policy.h"

#include <gtest/gtest.h>

#include "pc/hardware.h"

namespace hosts {
namespace {

using pc::WaitKind;

// A page's clock: microseconds, 5 s in, at timer count 1000 past tick 10.
const HostClock kClock({.perf_start = 5'000'000,
                        .perf_hz = 1'000'000,
                        .start_counts = 10 * pc::kCountsPerTick + 1000});
constexpr uint64_t kSlice = 50'000;

// Its frames and ticks, on the same clock.
constexpr uint64_t kFrame2 = 5'028'537;
constexpr uint64_t kFrame3 = 5'042'805;
constexpr uint64_t kFrame4 = 5'057'073;
constexpr uint64_t kTick11 = 5'054'088;

// The three moments, each with a tone that sounds on past it.
constexpr uint64_t kMidFrame = 5'021'000;      // between frames 1 and 2
constexpr uint64_t kBeforeTick = kTick11 - 1;  // inside frame 3
constexpr uint64_t kOnFrame = kFrame3;
constexpr uint64_t kToneEndMidFrame = 700'000;    // at 5'036'575, before tick 11
constexpr uint64_t kToneEndBeforeTick = 730'000;  // at 5'061'718, past tick 11
constexpr uint64_t kToneEndOnFrame = 710'000;     // at 5'044'956, before tick 11

struct Case {
  const char* what;
  WaitKind kind;
  uint64_t now;
  uint64_t tone_end_count;
  WaitPlan plan;
};

const char* TallyName(WaitTally tally) {
  switch (tally) {
    case WaitTally::kUncounted:
      return "uncounted";
    case WaitTally::kRetrace:
      return "retrace";
    case WaitTally::kPoll:
      return "poll";
  }
  return "?";
}

void ExpectPlans(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) {
    const WaitPlan plan = PlanWait({c->kind, c->now, c->tone_end_count, kSlice}, kClock);
    EXPECT_EQ(plan.deadline, c->plan.deadline) << c->what;
    EXPECT_EQ(plan.ends_on_input, c->plan.ends_on_input) << c->what;
    EXPECT_EQ(plan.frame_at_end, c->plan.frame_at_end) << c->what;
    EXPECT_STREQ(TallyName(plan.tally), TallyName(c->plan.tally)) << c->what;
    EXPECT_EQ(plan.rest, c->plan.rest) << c->what;
  }
}

TEST(WaitPolicy, EveryKindOfWaitAtEveryMoment) {
  constexpr WaitTally kNone = WaitTally::kUncounted;
  constexpr WaitTally kPoll = WaitTally::kPoll;
  const Case cases[] = {
      // A retrace: to the next frame, strictly after now, shown as the wait
      // ends; input leaves it alone, since the program reads the mouse then.
      {"retrace, mid-frame",
       WaitKind::kRetrace,
       kMidFrame,
       kToneEndMidFrame,
       {kFrame2, false, true, WaitTally::kRetrace}},
      {"retrace, before a tick",
       WaitKind::kRetrace,
       kBeforeTick,
       kToneEndBeforeTick,
       {kFrame4, false, true, WaitTally::kRetrace}},
      {"retrace, on a frame",
       WaitKind::kRetrace,
       kOnFrame,
       kToneEndOnFrame,
       {kFrame4, false, true, WaitTally::kRetrace}},
      // The time of day moves only at a tick: the polls sleep to the next one,
      // however near; only a busy wait has no key to come back for.
      {"busy poll, mid-frame",
       WaitKind::kBusyPoll,
       kMidFrame,
       kToneEndMidFrame,
       {kTick11, false, false, kPoll}},
      {"busy poll, before a tick",
       WaitKind::kBusyPoll,
       kBeforeTick,
       kToneEndBeforeTick,
       {kTick11, false, false, kPoll}},
      {"busy poll, on a frame",
       WaitKind::kBusyPoll,
       kOnFrame,
       kToneEndOnFrame,
       {kTick11, false, false, kPoll}},
      {"key poll, mid-frame",
       WaitKind::kKeyPoll,
       kMidFrame,
       kToneEndMidFrame,
       {kTick11, true, false, kPoll}},
      {"key poll, before a tick",
       WaitKind::kKeyPoll,
       kBeforeTick,
       kToneEndBeforeTick,
       {kTick11, true, false, kPoll}},
      {"key poll, on a frame",
       WaitKind::kKeyPoll,
       kOnFrame,
       kToneEndOnFrame,
       {kTick11, true, false, kPoll}},
      {"pause tick, mid-frame",
       WaitKind::kPauseTick,
       kMidFrame,
       kToneEndMidFrame,
       {kTick11, true, false, kNone}},
      {"pause tick, before a tick",
       WaitKind::kPauseTick,
       kBeforeTick,
       kToneEndBeforeTick,
       {kTick11, true, false, kNone}},
      {"pause tick, on a frame",
       WaitKind::kPauseTick,
       kOnFrame,
       kToneEndOnFrame,
       {kTick11, true, false, kNone}},
      // A tone waits to where the one sounding ends, before a tick or past it.
      {"tone wait, mid-frame",
       WaitKind::kToneWait,
       kMidFrame,
       kToneEndMidFrame,
       {5'036'575, true, false, kNone}},
      {"tone wait, before a tick",
       WaitKind::kToneWait,
       kBeforeTick,
       kToneEndBeforeTick,
       {5'061'718, true, false, kNone}},
      {"tone wait, on a frame",
       WaitKind::kToneWait,
       kOnFrame,
       kToneEndOnFrame,
       {5'044'956, true, false, kNone}},
      // The fatal report's key: one idle slice at a time.
      {"fatal key, mid-frame",
       WaitKind::kFatalKey,
       kMidFrame,
       kToneEndMidFrame,
       {kMidFrame + kSlice, true, false, kNone}},
      {"fatal key, before a tick",
       WaitKind::kFatalKey,
       kBeforeTick,
       kToneEndBeforeTick,
       {kBeforeTick + kSlice, true, false, kNone}},
      {"fatal key, on a frame",
       WaitKind::kFatalKey,
       kOnFrame,
       kToneEndOnFrame,
       {kOnFrame + kSlice, true, false, kNone}},
  };
  ExpectPlans(std::begin(cases), std::end(cases));
}

TEST(WaitPolicy, AToneWaitEndsWhereTheToneSoundingEnds) {
  constexpr WaitTally kNone = WaitTally::kUncounted;
  const Case cases[] = {
      {"the tone ends on a tick",
       WaitKind::kToneWait,
       kMidFrame,
       11 * pc::kCountsPerTick,
       {kTick11, true, false, kNone}},
      {"the tone ends a count after now",
       WaitKind::kToneWait,
       kMidFrame,
       681'417,
       {5'021'001, true, false, kNone}},
      // Ended a moment ago (the PC read its timer just before): the wait
      // looks once and ends.
      {"the tone has ended",
       WaitKind::kToneWait,
       kMidFrame,
       681'000,
       {5'020'651, true, false, kNone}},
  };
  ExpectPlans(std::begin(cases), std::end(cases));
}

// Only a pass that read the mouse and did nothing else, after a retrace
// wait that brought no input, rests; every other use of the PC, and any bit
// no use has yet, ends it.
TEST(WaitPolicy, ARetraceRestsOnlyAfterAQuietPassAndAWaitWithoutInput) {
  for (int bit = 0; bit < 32; ++bit) {
    const uint32_t activity = 1u << bit;
    const bool read = activity == pc::kMouseRead;
    EXPECT_EQ(MayRest({activity, false}), read) << "only activity " << activity;
    EXPECT_EQ(MayRest({pc::kMouseRead | activity, false}), read)
        << "the mouse read and activity " << activity;
    EXPECT_FALSE(MayRest({pc::kMouseRead | activity, true}))
        << "input in the last wait, activity " << activity;
  }
  EXPECT_FALSE(MayRest({0, false})) << "a pass that reads nothing is no poll";
  EXPECT_FALSE(MayRest(pc::RetraceRecord{})) << "the run's first wait";
}

TEST(WaitPolicy, OnlyARetraceWaitRests) {
  const pc::RetraceRecord quiet{pc::kMouseRead, false};
  const pc::RetraceRecord busy{pc::kMouseRead | pc::kScreenWrite, false};
  for (const WaitKind kind : {WaitKind::kRetrace, WaitKind::kBusyPoll, WaitKind::kKeyPoll,
                              WaitKind::kPauseTick, WaitKind::kToneWait, WaitKind::kFatalKey}) {
    const WaitCues cues{kind, kMidFrame, kToneEndMidFrame, kSlice, quiet};
    const WaitPlan plan = PlanWait(cues, kClock);
    EXPECT_EQ(plan.rest, kind == WaitKind::kRetrace) << static_cast<int>(kind);
    // Resting or not, the plan is otherwise the same.
    WaitPlan unrested = PlanWait({kind, kMidFrame, kToneEndMidFrame, kSlice, busy}, kClock);
    EXPECT_FALSE(unrested.rest) << static_cast<int>(kind);
    unrested.rest = plan.rest;
    EXPECT_EQ(plan, unrested) << static_cast<int>(kind);
  }
}

}  // namespace
}  // namespace hosts
