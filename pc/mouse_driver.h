#pragma once
// The mouse driver behind software interrupt 33h, functions 1 (show the
// pointer), 2 (hide it) and 3 (read position and buttons).
//
// Like a real driver it keeps a visibility counter: it starts at -1 (hidden),
// hide decrements it, show increments it but never above 0, and the pointer
// shows exactly while it is 0. Positions are in driver units: x 0..639 (twice
// the pixel column, so always even in mode 13h), y 0..199.

#include <cstdint>

namespace pc {

// The driver's registers after the last MouseCall, and the two button flags
// (-1 pressed, 0 released) taken from bits 0 and 1 of BX.
struct MouseState {
  int16_t bx = 0;
  int16_t cx = 0;
  int16_t dx = 0;
  int16_t left = 0;
  int16_t right = 0;
};

enum MouseButtonBits : uint16_t { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };

class MouseDriver {
 public:
  // Software interrupt 33h: AX is the function; registers come back changed.
  void Interrupt(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx);

  // What the host reports of the real mouse. x is in driver units and made
  // even and clamped to 0..638; y is clamped to 0..199.
  void MoveTo(int x_driver, int y_driver);
  void SetButtons(uint16_t bits) { buttons_ = bits & 7; }

  bool pointer_shown() const { return visibility_ == 0; }
  int visibility() const { return visibility_; }
  int x() const { return x_; }
  // The pixel column under the pointer: in mode 13h the driver counts x in
  // the units of its 640-wide modes, two to a pixel.
  int screen_x() const { return x_ / 2; }
  int y() const { return y_; }
  uint16_t buttons() const { return buttons_; }

  // Interrupts so far: function 3 (position and buttons), and any other.
  // The PC tells by them what the program asked of the driver.
  uint64_t position_reads() const { return position_reads_; }
  uint64_t other_calls() const { return other_calls_; }

 private:
  int visibility_ = -1;
  int x_ = 320;  // a real driver starts the pointer in the middle
  int y_ = 100;
  uint16_t buttons_ = 0;
  uint64_t position_reads_ = 0;
  uint64_t other_calls_ = 0;
};

}  // namespace pc
