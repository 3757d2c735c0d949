#include "hosts/common/press_hold.h"

namespace hosts {

PressHold NextPressHold(const PressHold& state, HoldEvent event, uint16_t bits) {
  PressHold next = state;
  switch (event) {
    case HoldEvent::kWaitBegins:
      next.down = static_cast<uint16_t>(state.down & ~state.held);
      next.pressed = 0;
      next.held = 0;
      break;
    case HoldEvent::kPress:
      // A press after a held release in the same wait: down again, nothing held.
      next.down = static_cast<uint16_t>(state.down | bits);
      next.pressed = static_cast<uint16_t>(state.pressed | bits);
      next.held = static_cast<uint16_t>(state.held & ~bits);
      break;
    case HoldEvent::kRelease:
      // Pressed in this wait: held until the next. Pressed before: up now.
      next.held = static_cast<uint16_t>(state.held | (bits & state.pressed));
      next.down = static_cast<uint16_t>(state.down & ~(bits & ~state.pressed));
      break;
  }
  return next;
}

}  // namespace hosts
