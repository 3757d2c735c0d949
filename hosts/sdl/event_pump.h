#pragma once
// When the host runs SDL's event pump on X11. A pump costs a round of Xlib
// and SDL work, and SDL's queue fills only in a pump (or in calls of ours),
// so a quiet frame skips it and it runs only when something may be there.

#include <cstdint>

namespace hosts::sdl {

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

}  // namespace hosts::sdl
