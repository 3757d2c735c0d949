#pragma once
// The buttons the mouse driver shows, from the window's button events.
//
// The program sees the buttons only while it runs between two of its waits
// (the play loop reads them once per display frame). A press and its release
// that both arrive within one wait (a tap on a touchpad, a synthetic click)
// would fall between two reads and never be seen, so that release is held
// back: the button stays down until the next wait begins, that is until the
// program has run once with it down. The host cannot tell whether that run
// read the buttons, so every kind of wait ends a hold alike. A release of a
// button pressed in an earlier wait has had its run and counts at once.

#include <cstdint>

namespace hosts {

// Button bits as the driver has them (kLeftButton, kRightButton, kMiddleButton).
struct PressHold {
  uint16_t down = 0;     // what the driver shows
  uint16_t pressed = 0;  // pressed since the current wait began
  uint16_t held = 0;     // of those, released again but still shown down
  bool operator==(const PressHold&) const = default;
};

enum class HoldEvent {
  kWaitBegins,  // the program has run since the last wait
  kPress,
  kRelease,
};

// The state after `event` of the buttons `bits` (unused when a wait begins).
PressHold NextPressHold(const PressHold& state, HoldEvent event, uint16_t bits = 0);

}  // namespace hosts
