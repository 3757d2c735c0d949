#include "hosts/common/wait_policy.h"

namespace hosts {

namespace {

// The rest rule, by what the program did since its last retrace wait.
//
// The play loop reads the mouse, waits for the retrace, then latches the
// buttons it read before the wait and acts on a fresh press. So input that
// comes in wait n-1 is read before wait n and acted on only after wait n:
// resting in wait n would hold that press back until the next input. When
// wait n-1 brought no input, the reading before wait n is the one read
// before wait n-1, which the latch has taken already, and taking it again
// changes nothing. When besides the program did nothing but read the mouse
// since wait n-1, every pass after wait n is the same as the last one, until
// input comes. So a rest needs two retrace waits in a row with only mouse
// readings between them, the first of them without input.
//
// Everything else the PC sees the program do ends a rest at once: it might
// change something with no input at all. So does a use of the PC added
// later, until it has its row here. A pass that reads nothing is no poll
// (it might count retraces to wait a while) and does not rest either.
struct RestRow {
  uint32_t activity;
  bool rests;
};
constexpr RestRow kRestRule[] = {
    {pc::kMouseRead, true},      // the play loop's reading: the same until input comes
    {pc::kMouseControl, false},  // the pointer shown or hidden: the loop is entered or left
    {pc::kClockRead, false},     // the time moves on by itself
    {pc::kScreenWrite, false},   // a drawing may go on from pass to pass
    {pc::kToneChange, false},    // so may a tune
    {pc::kKeyboardRead, false},  // a key may come with no frame's input to wake for
    {pc::kRandomUse, false},     // each draw changes the source
    {pc::kFileAccess, false},    // files change by themselves
    {pc::kOtherWait, false},     // a pause, a delay, a tone or key wait: timed, no poll
    {pc::kNoRetraceYet, false},  // no reading before has been latched
};

constexpr bool RuleCoversEveryActivity() {
  uint32_t covered = 0;
  for (const RestRow& row : kRestRule) covered |= row.activity;
  return covered == pc::kEveryActivity;
}
static_assert(RuleCoversEveryActivity(), "every use of the PC needs its row in the rest rule");

}  // namespace

bool MayRest(const pc::RetraceRecord& record) {
  if (record.input_in_last_retrace) return false;
  if ((record.since_last_retrace & pc::kMouseRead) == 0) return false;
  uint32_t resting = 0;
  for (const RestRow& row : kRestRule) {
    if (row.rests) resting |= row.activity;
  }
  return (record.since_last_retrace & ~resting) == 0;
}

WaitPlan PlanWait(const WaitCues& cues, const HostClock& clock) {
  switch (cues.kind) {
    case pc::WaitKind::kRetrace:
      // The program reads the mouse after each frame itself.
      return {clock.NextFrameAfter(cues.now), false, true, WaitTally::kRetrace,
              MayRest(cues.record)};
    case pc::WaitKind::kBusyPoll:
      // The time of day only moves at a tick, so no poll can see a change
      // sooner. A busy wait has no key to come back for.
      return {clock.NextTickAfter(cues.now), false, false, WaitTally::kPoll};
    case pc::WaitKind::kKeyPoll:
      return {clock.NextTickAfter(cues.now), true, false, WaitTally::kPoll};
    case pc::WaitKind::kPauseTick:
      return {clock.NextTickAfter(cues.now), true, false, WaitTally::kUncounted};
    case pc::WaitKind::kToneWait:
      // The tone sounding ends between two ticks: the next starts right then.
      return {clock.PerfAtCounts(cues.tone_end_count), true, false, WaitTally::kUncounted};
    case pc::WaitKind::kFatalKey:
      return {cues.now + cues.idle_slice, true, false, WaitTally::kUncounted};
  }
  return {cues.now, true, false, WaitTally::kUncounted};
}

}  // namespace hosts
