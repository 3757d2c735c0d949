#pragma once
// How a host lets time pass for one wait of the PC, the same in the window
// and the page: until when it sleeps on its own clock, whether input ends
// the wait sooner, which frame it shows, and what the wait counts as. The
// host only carries the plan out (wait_loop.h).

#include <cstdint>

#include "hosts/common/host_clock.h"
#include "pc/activity.h"
#include "pc/host.h"

namespace hosts {

// What the decision is made from.
struct WaitCues {
  pc::WaitKind kind = pc::WaitKind::kRetrace;
  uint64_t now = 0;  // on the host's clock
  // The timer count where the tone sounding ends (Pc::tone_end_count): what
  // a tone wait waits for.
  uint64_t tone_end_count = 0;
  // The longest the host sleeps for a wait with no end of its own, on its
  // clock: it looks again that often.
  uint64_t idle_slice = 0;
  // What the program did since its last retrace wait (Pc::retrace_record).
  pc::RetraceRecord record{};
};

// What a host's statistics count a wait as.
enum class WaitTally {
  kUncounted,
  kRetrace,  // a frame the program waited for
  kPoll,     // a poll of the time of day or of the keyboard that found nothing
};

struct WaitPlan {
  // Where the wait ends on the host's clock, unless a close, or input when
  // `ends_on_input`, ends it sooner. Frames falling due on the way are shown.
  uint64_t deadline = 0;
  // Input that ends a pause or a key wait ends this one at once.
  bool ends_on_input = false;
  // The wait is for a frame: the one at its end is shown, none sooner
  // (but a rest shows at once what ended it).
  bool frame_at_end = false;
  WaitTally tally = WaitTally::kUncounted;
  // Nothing the game can see changes until input comes: the host may sleep
  // until some does (or a close), and the wait then ends as a retrace wait,
  // at the next frame. Only a retrace wait rests (MayRest).
  bool rest = false;
  bool operator==(const WaitPlan&) const = default;
};

WaitPlan PlanWait(const WaitCues& cues, const HostClock& clock);

// The rest rule, for a retrace wait whose program did what `record` says
// since its last one: true when every poll from this one on repeats the last
// until input comes, so the host may let them pass unseen. The headless host
// asks it too.
bool MayRest(const pc::RetraceRecord& record);

}  // namespace hosts
