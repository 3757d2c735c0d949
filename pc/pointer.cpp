/*
 * ComposeDisplay copies the screen and draws the pointer into the copy alone, so the pointer never
 * reaches the pixels that Grab reads.
 */
#include "pc/pointer.h"

namespace pc {

// The driver's default arrow (pc/data/mouse-arrow.txt; a test compares).
const PointerShape kDefaultPointer = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x00FF,
     0x30FF, 0xF87F, 0xF87F, 0xFCFF},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
     0x0600, 0x0300, 0x0300, 0x0000},
    0,
    0,
};

void OverlayPointer(Screen::Pixels& pixels, int x_px, int y_px, const PointerShape& shape) {
  // May lie off the screen, so each pixel is clipped below.
  const int left = x_px - shape.hot_x, top = y_px - shape.hot_y;
  for (int row = 0; row < 16; ++row) {
    const int y = top + row;
    if (y < 0 || y >= kScreenHeight) continue;
    for (int col = 0; col < 16; ++col) {
      const int x = left + col;
      if (x < 0 || x >= kScreenWidth) continue;
      // Column 0 tests 0x8000, column 15 tests 0x0001.
      const uint16_t bit = static_cast<uint16_t>(0x8000 >> col);
      uint8_t& p = pixels[y * kScreenWidth + x];
      // Clearing must come before the XOR: 0 ^ 0x0F gives 15 whatever colour was underneath.
      if (!(shape.screen_mask[row] & bit)) p = 0;
      if (shape.cursor_mask[row] & bit) p ^= 0x0F;
    }
  }
}

Screen::Pixels ComposeDisplay(const Screen& screen, const MouseDriver& mouse) {
  Screen::Pixels shown = screen.pixels();
  if (mouse.pointer_shown()) OverlayPointer(shown, mouse.screen_x(), mouse.y());
  return shown;
}

}  // namespace pc
