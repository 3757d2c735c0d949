#include "hosts/common/wait_policy.h"

namespace hosts {

WaitPlan PlanWait(const WaitCues& cues, const HostClock& clock) {
  switch (cues.kind) {
    case pc::WaitKind::kRetrace:
      // The program reads the mouse after each frame itself.
      return {clock.NextFrameAfter(cues.now), false, true, WaitTally::kRetrace};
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
