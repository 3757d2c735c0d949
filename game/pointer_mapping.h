#pragma once
// The play loop's pointer and the mouse driver's registers, both ways.
//
// In this mode the driver counts x in half pixels (0..638, always even) and
// y in rows (0..199). The play loop takes PointerX = CX / 2 - 1 and
// PointerY = DX - 1, so its pointer runs from (-1, -1) to (318, 198) and
// regions are hit one pixel up and left of the driver's position. Whatever
// points the mouse at a screen pixel for the game (the replay tool, tests)
// goes the other way, so that the play loop reads that pixel back.

#include <cmath>
#include <cstdint>

#include "pc/mouse_driver.h"

namespace game {

inline int16_t PointerXFromDriver(int16_t cx) {
  return static_cast<int16_t>(std::floor(cx / 2.0) - 1);
}
inline int16_t PointerYFromDriver(int16_t dx) {
  return static_cast<int16_t>(dx - 1);
}

// The driver position at which the play loop reads the pointer (x, y).
constexpr int DriverXFromPointer(int x) {
  return 2 * (x + 1);
}
constexpr int DriverYFromPointer(int y) {
  return y + 1;
}

// Moves the mouse to where the play loop reads the pointer (x, y).
inline void PointMouseAt(pc::MouseDriver& mouse, int x, int y) {
  mouse.MoveTo(DriverXFromPointer(x), DriverYFromPointer(y));
}

}  // namespace game
