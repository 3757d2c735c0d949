#pragma once
// How SDL's events are taken in at each wake of a wait, and how the host
// sleeps between wakes. A pump costs a round of Xlib and SDL work, and on
// X11 SDL's queue fills only in a pump (or in calls of ours), so there the
// host sleeps on the monotonic clock from frame to frame, looks whether the
// connection has anything to read, and pumps only when something may be
// there: a quiet frame is one wake-up and no pump. The program reads the
// mouse once a frame anyway, and a key that ends a pause is taken at the
// next frame. Other video drivers sleep in SDL's own wait, which pumps.

#include <cstdint>
#include <optional>

#include "hosts/sdl/x11_link.h"

union SDL_Event;

namespace hosts::sdl {

// The longest sleep of a wait that has no deadline of its own, so a signal
// is noticed soon even if it did not interrupt the sleep.
inline constexpr uint64_t kIdleSlice_ns = 100'000'000;

struct PumpCues {
  bool on_x11 = false;           // elsewhere SDL's own wait pumps
  bool readable = false;         // the X connection has something to read
  bool events_may_wait = false;  // a call of ours talked to the server or queued events
  uint64_t now_ns = 0;
  uint64_t quiet_pump_ns = 0;  // when to pump anyway, for what comes some other way
};

// On X11: when the connection has something to read, after a call of ours
// that may have left events in Xlib's queue, or when the quiet pump is due.
constexpr bool PumpDue(const PumpCues& cues) {
  return cues.on_x11 &&
         (cues.readable || cues.events_may_wait || cues.now_ns >= cues.quiet_pump_ns);
}

class EventPump {
 public:
  // `x11` is the window's link to the X server, empty off X11 or without a
  // window; it is read at every wake. The first wake pumps.
  explicit EventPump(const std::optional<X11Link>& x11) : x11_(x11) {}

  // A call of ours talked to the X server (Xlib may have read events on the
  // way) or made SDL queue events: look before the next sleep.
  void NoteOwnCall() { events_may_wait_ = true; }

  // Readies the events of a wake at `now_ns`, pumping SDL when it is due
  // (the look at the connection after the last sleep is used up); Next
  // then hands them out.
  void Wake(uint64_t now_ns);
  bool Next(SDL_Event& event);

  // Sleeps from `now_ns` toward `wake_ns`. On X11 to that time, then a look
  // (no wait) at the connection; elsewhere in SDL's wait, for at most the
  // idle slice, and true with the event that ended it.
  bool SleepUntil(uint64_t wake_ns, uint64_t now_ns, SDL_Event& event);

 private:
  const std::optional<X11Link>& x11_;
  bool readable_ = false;  // the connection had something at the end of the last sleep
  bool events_may_wait_ = false;
  bool queue_may_hold_ = false;  // this wake may find events in SDL's queue
  uint64_t quiet_pump_ns_ = 0;
};

}  // namespace hosts::sdl
