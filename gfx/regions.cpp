#include "gfx/regions.h"

#include <algorithm>

#include "pc/fatal_error.h"

namespace gfx {

namespace {

// A label's start column: x plus an offset, in 16-bit arithmetic.
int16_t LabelX(int16_t x, int offset_px) {
  return static_cast<int16_t>(static_cast<uint16_t>(x + offset_px));
}

}  // namespace

void RegionTable::Register(int16_t x, int16_t y, int16_t w, int16_t h, std::string_view text) {
  // The count goes up first and the entry is written at it, so the 301st
  // registration leaves the count at 301 and writes nothing.
  ++count;
  if (count < 0 || count > kLast) {
    pc::Fail(pc::ErrorCode::kSubscriptOutOfRange, pc::FaultSite::kDrawButton);
  }
  left[count] = x;
  top[count] = y;
  width[count] = w;
  height[count] = h;
  label[count] = std::string(text);
}

int RegionTable::Hit(int px, int py) const {
  for (int i = 1; i <= Last(); ++i) {
    if (left[i] < px && px < left[i] + width[i] && top[i] < py && py < top[i] + height[i]) {
      return i;
    }
  }
  return 0;
}

int RegionTable::Find(std::string_view text) const {
  for (int i = 1; i <= Last(); ++i) {
    if (label[i] == text) return i;
  }
  return 0;
}

void DrawButton(Canvas canvas, RegionTable& regions, int16_t x, int16_t y, int16_t w, int16_t h,
                std::string_view label, int16_t style, int16_t colour, int16_t eighth,
                int16_t reg) {
  if (reg == 1) regions.Register(x, y, w, h, label);

  const int right = x + w;
  const int bottom = y + h;
  int16_t label_x = 0;
  switch (style) {
    case kStyleOutline:
      canvas.screen.Line(x, y, right, bottom, pc::kDefaultForeground, pc::LineKind::kBox);
      label_x = LabelX(x, 3);
      break;
    case kStyleLabelOnly:
      label_x = LabelX(x, 15);
      break;
    case kStyleRegionOnly:
      return;
    default:
      canvas.screen.Line(x, y, right, bottom, style, pc::LineKind::kFilledBox);
      canvas.screen.Line(x, y, right, bottom, 0, pc::LineKind::kBox);
      label_x = LabelX(x, 3);
      break;
  }
  DrawText(canvas.screen, canvas.font, label, label_x, y, colour, eighth, 0);
}

}  // namespace gfx
