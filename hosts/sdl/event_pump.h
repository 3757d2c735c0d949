#pragma once
// How SDL's events are taken in at each wake of a wait, and how the host
// sleeps between wakes. A pump costs a round of Xlib and SDL work (SDL reads
// the connection again for every event it takes), and on X11 SDL's queue
// fills only in a pump (or in calls of ours), so there the host sleeps on
// the monotonic clock from frame to frame, reads what the connection has,
// takes itself what needs no SDL (its own events, and the pointer's moves
// over the window where SDL would make only a motion event of them), and
// pumps only when something is left for SDL: a frame where nothing came or
// only the pointer moved is one wake-up, one read and no pump. The program
// reads the mouse once a frame anyway, and a key that ends a pause is taken
// at the next frame. At rest it sleeps on the connection itself, with no
// timeout of its own. Other video drivers sleep in SDL's own wait, which
// pumps.

#include <cstdint>
#include <limits>
#include <optional>

#include "hosts/sdl/x11_link.h"

union SDL_Event;

namespace hosts::sdl {

// The longest sleep of a wait that has no deadline of its own, where the
// sleep cannot watch the close's pipe (SDL's own wait), so a signal is
// noticed soon even if it did not interrupt the sleep.
inline constexpr uint64_t kIdleSlice_ns = 100'000'000;

inline constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

struct PumpCues {
  bool on_x11 = false;           // elsewhere SDL's own wait pumps
  bool sdl_events = false;       // the X connection brought events for SDL
  bool events_may_wait = false;  // a call of ours talked to the server or queued events
  uint64_t now_ns = 0;
  uint64_t follow_up_ns = kNever;  // when to pump after a key, for what comes some other way
};

// On X11: when the connection brought events for SDL, after a call of ours
// that may have left events in Xlib's queue, or when the pump after a key
// falls due.
constexpr bool PumpDue(const PumpCues& cues) {
  return cues.on_x11 &&
         (cues.sdl_events || cues.events_may_wait || cues.now_ns >= cues.follow_up_ns);
}

// Why a sleep on descriptors ended.
enum class DescriptorWake {
  kReadable,     // the input descriptor has something to read, or was hung up
  kClose,        // the close's descriptor became readable
  kDue,          // `until_ns` came
  kInterrupted,  // a signal, or poll failed: look again
};

// Sleeps from `now_ns` on the monotonic clock until `input_fd` or
// `close_fd` is readable, or until `until_ns` (kNever: no timeout). A
// descriptor below 0 is not watched.
DescriptorWake SleepOnDescriptors(int input_fd, int close_fd, uint64_t until_ns, uint64_t now_ns);

class EventPump {
 public:
  // `x11` is the window's link to the X server, empty off X11 or without a
  // window; it is read at every wake. The first wake pumps.
  explicit EventPump(const std::optional<X11Link>& x11) : x11_(x11) {}

  // A call of ours talked to the X server (Xlib may have read events on the
  // way) or made SDL queue events: pump at the next wake.
  void NoteOwnCall() { events_may_wait_ = true; }
  // A call of ours had only Xlib talk to the server (a frame shown, which
  // ends in XSync or may wait in one): the next wake pumps if Xlib's queue
  // holds events, which costs no read of the connection.
  void NoteXlibCall() { xlib_may_hold_ = true; }

  // Events of this type are the host's own (the server saying it is done
  // with a frame): when nothing else came, SDL is not pumped for them.
  // Below 0: none.
  void set_own_event_type(int type) { own_event_type_ = type; }

  // Readies the events of a wake at `now_ns`: reads the connection after a
  // sleep, and pumps SDL when it is due; Next then hands them out, a move
  // the host took first.
  void Wake(uint64_t now_ns);
  bool Next(SDL_Event& event);

  // Sleeps from `now_ns` toward `wake_ns`. On X11 to that time, and the next
  // wake reads the connection; elsewhere in SDL's wait, for at most the
  // idle slice, and true with the event that ended it.
  bool SleepUntil(uint64_t wake_ns, uint64_t now_ns, SDL_Event& event);

  // Sleeps from `now_ns` until input of any kind may be waiting, the close
  // is raised (`close_fd` readable), or `due_ns` (kNever: nothing due). On
  // X11 on the connection and the close's descriptor, or not at all when
  // events may be waiting already; the pump after a key is due too.
  // Elsewhere in SDL's wait, for at most the idle slice, and true with the
  // event that ended it.
  bool Rest(uint64_t now_ns, uint64_t due_ns, int close_fd, SDL_Event& event);

 private:
  const std::optional<X11Link>& x11_;
  bool read_ = false;  // the next wake reads the connection: a sleep ended
  bool events_may_wait_ = false;
  bool xlib_may_hold_ = false;
  bool queue_may_hold_ = false;  // this wake may find events in SDL's queue
  int own_event_type_ = -1;
  // The last move taken from Xlib, while not yet handed out (`move_due_`)
  // and while SDL has not seen it (`sdl_behind_`).
  X11Link::Move move_;
  bool move_due_ = false;
  bool sdl_behind_ = false;
  uint64_t wake_ns_ = 0;       // the last wake
  uint64_t follow_up_ns_ = 0;  // the first wake pumps
};

}  // namespace hosts::sdl
