#pragma once
// A wait carried out, the same in every host: input is taken at every
// wake, each frame is shown as it falls due on the fixed 70.086 Hz grid,
// and the host sleeps to the next frame or the wait's end, whichever comes
// first. The host brings how it takes input, shows a frame and sleeps.

#include <algorithm>
#include <concepts>
#include <cstdint>

#include "hosts/common/host_clock.h"
#include "hosts/common/wait_policy.h"
#include "pc/pc.h"

namespace hosts {

template <typename Host>
concept WaitingHost = requires(Host host, uint64_t time, pc::Pc& pc) {
  // The host's clock.
  { host.Now() } -> std::same_as<uint64_t>;
  // Takes what came in since the last wake; true for input that ends a
  // pause or a key wait.
  { host.TakeInput(time, pc) } -> std::same_as<bool>;
  // Shows the screen as it is now.
  host.Present(pc);
  // Sleeps toward `wake` from `now`; may come back sooner, and true when
  // it was input of that kind that woke it.
  { host.SleepUntil(time, time, pc) } -> std::same_as<bool>;
  // Sleeps from `now` until input of any kind is waiting (a move too), a
  // close, or something of the host's own falls due; may come back sooner.
  host.RestUntilInput(time, pc);
};

// Lets the time of `plan` pass from `now`; `next_frame` is when the host's
// next frame is due, kept from wait to wait. Returns when the wait ended.
template <WaitingHost Host>
uint64_t RunWait(WaitPlan plan, uint64_t now, uint64_t& next_frame, const HostClock& clock,
                 Host& host, pc::Pc& pc) {
  if (plan.rest) {
    // The wait ends at the next frame, as any retrace wait: the game polls
    // again within a frame of what woke the rest.
    host.RestUntilInput(now, pc);
    now = host.Now();
    plan.deadline = clock.NextFrameAfter(now);
  }
  if (plan.frame_at_end) next_frame = std::max(next_frame, plan.deadline);
  if (plan.rest) {
    // What woke it is shown at once, not at that frame: the arrow is drawn
    // where the pointer went as soon as it went there. The game sees no
    // difference; it never sees a frame.
    host.TakeInput(now, pc);
    if (pc.closing()) return now;
    host.Present(pc);
  }
  for (;; now = host.Now()) {
    const bool input = host.TakeInput(now, pc);
    if (pc.closing() || (plan.ends_on_input && input)) return now;
    if (now >= next_frame) {
      host.Present(pc);
      // A host woken late skips the frames it missed.
      next_frame = clock.NextFrameAfter(now);
    }
    if (now >= plan.deadline) return now;
    const bool woke_by_input = host.SleepUntil(std::min(plan.deadline, next_frame), now, pc);
    if (pc.closing() || (plan.ends_on_input && woke_by_input)) return host.Now();
  }
}

}  // namespace hosts
