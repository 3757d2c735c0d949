#pragma once
// The mouse driver's default graphics pointer: a 16 x 16 arrow given by a
// screen mask and a cursor mask (one word a row, bit 15 the leftmost pixel).
// Under the pointer, pixel = (screen AND mask) XOR cursor, per byte in mode
// 13h: a 0 screen-mask bit clears the byte, a 1 cursor-mask bit XORs it with
// 0x0F, so the arrow is colour 15 with an outline of colour 0.

#include <array>
#include <cstdint>

#include "pc/mouse_driver.h"
#include "pc/screen.h"

namespace pc {

struct PointerShape {
  std::array<uint16_t, 16> screen_mask;
  std::array<uint16_t, 16> cursor_mask;
  int hot_x;
  int hot_y;
};

extern const PointerShape kDefaultPointer;

// Draws the pointer with its hot spot at pixel (x_px, y_px), clipped.
void OverlayPointer(Screen::Pixels& pixels, int x_px, int y_px,
                    const PointerShape& shape = kDefaultPointer);

// The screen as it shows: with the pointer while the driver shows it.
Screen::Pixels ComposeDisplay(const Screen& screen, const MouseDriver& mouse);

}  // namespace pc
