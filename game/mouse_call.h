#pragma once
// MouseCall on the run's own register variables.

#include <cstdint>

#include "game/run.h"

namespace game {

inline constexpr int16_t kShowPointer = 1;
inline constexpr int16_t kHidePointer = 2;
inline constexpr int16_t kReadMouse = 3;

// Sets the function number, calls the driver and leaves the registers and
// button flags in run.mouse_state. Only the very first call builds the
// call routine (build 1).
inline void CallMouse(Run& run, int16_t function, int16_t build = 0) {
  run.mouse_function = function;
  pc::MouseState& m = run.mouse_state;
  run.pc.MouseCall(run.mouse_function, m.bx, m.cx, m.dx, m.left, m.right, build);
}

}  // namespace game
