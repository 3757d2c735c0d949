#include "hosts/sdl/event_pump.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <climits>
#include <ctime>

namespace hosts::sdl {

namespace {

constexpr uint64_t kNsPerSecond = 1000000000;
constexpr uint64_t kNsPerMs = 1000000;
// SDL is pumped when the X connection has something to read, and also once
// this long after a key, for what a key brings some other way: an input
// method's text comes over D-Bus, which a key's release brings in sooner
// anyway. Nothing else reaches SDL's queue on X11 except by the connection
// or a call of ours.
constexpr uint64_t kFollowUpPump_ns = kNsPerSecond;

// Sleeps until `ns` on the monotonic clock, the host's, or until a signal:
// a sleep to an absolute time wakes at the frame, never just before.
void SleepOnClock(uint64_t ns) {
  timespec at{static_cast<time_t>(ns / kNsPerSecond), static_cast<long>(ns % kNsPerSecond)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
}

bool IsKeyEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
      return true;
    default:
      return false;
  }
}

// Whether SDL would make of this move only a motion event at the same
// place: the pointer is over the window as far as SDL knows, and the place
// is inside the window as SDL has it, or the window holds the pointer (a
// button is down). Else the move is SDL's to read, entering or leaving.
bool SdlMakesOnlyMotion(SDL_Window* window, X11Link::Move move) {
  if (window == nullptr || SDL_GetMouseFocus() != window) return false;
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MOUSE_CAPTURE) != 0) return true;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  return move.x >= 0 && move.y >= 0 && move.x < w && move.y < h;
}

// The motion event SDL would have made of a move: the host reads its place.
SDL_Event MotionEvent(SDL_Window* window, X11Link::Move move) {
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.timestamp = SDL_GetTicks();
  event.motion.windowID = SDL_GetWindowID(window);
  event.motion.state = SDL_GetMouseState(nullptr, nullptr);
  event.motion.x = move.x;
  event.motion.y = move.y;
  return event;
}

}  // namespace

DescriptorWake SleepOnDescriptors(int input_fd, int close_fd, uint64_t until_ns, uint64_t now_ns) {
  pollfd watch[2] = {{input_fd, POLLIN, 0}, {close_fd, POLLIN, 0}};
  int timeout_ms = -1;
  if (until_ns != kNever) {
    const uint64_t left_ns = until_ns > now_ns ? until_ns - now_ns : 0;
    // Rounded up: the sleep ends at the time, not just before it.
    timeout_ms = static_cast<int>(
        std::min<uint64_t>((left_ns + kNsPerMs - 1) / kNsPerMs, static_cast<uint64_t>(INT_MAX)));
  }
  const int ready = poll(watch, 2, timeout_ms);
  if (ready < 0) return DescriptorWake::kInterrupted;
  if (ready == 0) return DescriptorWake::kDue;
  if (watch[1].revents != 0) return DescriptorWake::kClose;
  return DescriptorWake::kReadable;
}

void EventPump::Wake(uint64_t now_ns) {
  wake_ns_ = now_ns;
  bool sdl_events = false;
  if (read_ && x11_) {
    std::optional<X11Link::Move> moved;
    sdl_events = x11_->TakeHead(own_event_type_, SdlMakesOnlyMotion, moved);
    if (moved) {
      move_ = *moved;
      move_due_ = sdl_behind_ = true;
    }
  }
  read_ = false;
  const bool xlib_holds = xlib_may_hold_ && x11_ && x11_->Queued();
  const bool pump =
      PumpDue({x11_.has_value(), sdl_events, events_may_wait_ || xlib_holds, now_ns, follow_up_ns_});
  xlib_may_hold_ = false;
  if (pump) {
    // SDL reads the last move taken first, so that what it makes of the
    // rest (a press at the pointer's place, the pointer leaving) starts
    // where the pointer is.
    if (sdl_behind_) x11_->PutBackMove(move_);
    sdl_behind_ = false;
    SDL_PumpEvents();
    if (now_ns >= follow_up_ns_) follow_up_ns_ = kNever;
  }
  // On X11, SDL's queue fills only in a pump or in calls of ours, which
  // make the next look a pump.
  queue_may_hold_ = pump || !x11_;
  if (queue_may_hold_) events_may_wait_ = false;
}

bool EventPump::Next(SDL_Event& event) {
  // The move came before anything SDL made of what followed it.
  if (move_due_ && x11_) {
    move_due_ = false;
    event = MotionEvent(x11_->window(), move_);
    return true;
  }
  if (!queue_may_hold_ ||
      SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
    return false;
  }
  if (IsKeyEvent(event)) follow_up_ns_ = wake_ns_ + kFollowUpPump_ns;
  return true;
}

bool EventPump::SleepUntil(uint64_t wake_ns, uint64_t now_ns, SDL_Event& event) {
  if (x11_) {
    SleepOnClock(wake_ns);
    read_ = true;
    return false;
  }
  const uint64_t left_ns = wake_ns > now_ns ? wake_ns - now_ns : 0;
  const uint64_t wait_ms = std::min(left_ns / kNsPerMs + 1, kIdleSlice_ns / kNsPerMs);
  return SDL_WaitEventTimeout(&event, static_cast<int>(wait_ms)) != 0;
}

bool EventPump::Rest(uint64_t now_ns, uint64_t due_ns, int close_fd, SDL_Event& event) {
  if (!x11_) {
    // SDL's wait cannot watch the close's descriptor.
    return SleepUntil(std::min(due_ns, now_ns + kIdleSlice_ns), now_ns, event);
  }
  // What Xlib or SDL hold already would not make the connection readable.
  if (events_may_wait_ || read_ || x11_->Queued() ||
      SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) {
    events_may_wait_ = true;
    return false;
  }
  const DescriptorWake wake =
      SleepOnDescriptors(x11_->fd(), close_fd, std::min(due_ns, follow_up_ns_), now_ns);
  read_ = wake == DescriptorWake::kReadable;
  return false;
}

}  // namespace hosts::sdl
