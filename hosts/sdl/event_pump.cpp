#include "hosts/sdl/event_pump.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>

namespace hosts::sdl {

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;
constexpr uint64_t kNsPerMs = 1000000;
// SDL is pumped when the X connection has something to read, and also this
// often, for what reaches SDL some other way (an input method's text over
// D-Bus, which a key's release brings in sooner anyway).
constexpr uint64_t kQuietPumpInterval_ns = kNsPerSecond;

// Sleeps until `ns` on the monotonic clock, the host's, or until a signal:
// a sleep to an absolute time wakes at the frame, never just before.
void SleepOnClock(uint64_t ns) {
  timespec at{static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

}  // namespace

void EventPump::Wake(uint64_t now_ns) {
  const bool pump =
      PumpDue({x11_.has_value(), readable_, events_may_wait_, now_ns, quiet_pump_ns_});
  readable_ = false;
  if (pump) {
    SDL_PumpEvents();
    quiet_pump_ns_ = now_ns + kQuietPumpInterval_ns;
  }
  // On X11, SDL's queue fills only in a pump or in calls of ours, which
  // make the next look a pump.
  queue_may_hold_ = pump || !x11_;
  if (queue_may_hold_) events_may_wait_ = false;
}

bool EventPump::Next(SDL_Event& event) {
  return queue_may_hold_ &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool EventPump::SleepUntil(uint64_t wake_ns, uint64_t now_ns, SDL_Event& event) {
  if (x11_) {
    SleepOnClock(wake_ns);
    readable_ = x11_->Readable();
    return false;
  }
  const uint64_t wait_ms = std::min((wake_ns - now_ns) / kNsPerMs + 1, kIdleSlice_ns / kNsPerMs);
  return SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) != 0;
}

}  // namespace hosts::sdl
