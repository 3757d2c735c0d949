/*
 * Answers the driver calls from state that the host sets through MoveTo and SetButtons.
 */
#include "pc/mouse_driver.h"

#include <algorithm>

#include "pc/hardware.h"

namespace pc {

void MouseDriver::Interrupt(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx) {
  ++(ax == 3 ? position_reads_ : other_calls_);
  switch (ax) {
    case 1:
      if (visibility_ < 0) ++visibility_;
      break;
    case 2:
      --visibility_;
      // Hides nest: two of them need two shows.
      break;
    case 3:
      bx = static_cast<int16_t>(buttons_);
      cx = static_cast<int16_t>(x_);
      dx = static_cast<int16_t>(y_);
      break;
    default:
      break;  // functions the program never calls leave the registers as they are
  }
}

void MouseDriver::MoveTo(int x_driver, int y_driver) {
  // Clearing bit 0 after the clamp turns 639 into 638, so the pixel column is at most 319.
  x_ = std::clamp(x_driver, 0, kMouseMaxX) & ~1;
  y_ = std::clamp(y_driver, 0, kMouseMaxY);
}

}  // namespace pc
