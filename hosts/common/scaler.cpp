/*
 * Enlarges palette-indexed screen pixels into a 32-bit target through two tables of start
 * positions, worked out once in the constructor. Cover and Draw read the same tables, so areas
 * drawn separately meet without gaps or overlap.
 */
#include "hosts/common/scaler.h"

#include <algorithm>

namespace hosts {

Scaler::Scaler(Rect destination)
    : destination_(destination),
      columns_(SpanStarts<pc::kScreenWidth>(destination.w)),
      rows_(SpanStarts<pc::kScreenHeight>(destination.h)) {}

// A non-empty area must lie within the screen. Its end index may equal the screen's width or
// height, which reads the extra last entry of the table.
Rect Scaler::Cover(const ScreenRect& area) const {
  if (area.empty()) return {};
  const int left = columns_[static_cast<size_t>(area.x)];
  const int top = rows_[static_cast<size_t>(area.y)];
  return {destination_.x + left, destination_.y + top,
          columns_[static_cast<size_t>(area.x + area.w)] - left,
          rows_[static_cast<size_t>(area.y + area.h)] - top};
}

void Scaler::Draw(const pc::Screen::Pixels& pixels, const ScreenRect& area,
                  const std::array<uint32_t, 256>& colours, const PixelTarget& target) const {
  if (area.empty()) return;
  const Rect cover = Cover(area);
  // The target may be smaller than the layout for a moment (a window being
  // resized): draw only what lies on it.
  if (cover.x < 0 || cover.y < 0 || cover.x + cover.w > target.w || cover.y + cover.h > target.h) {
    return;
  }
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int first_row = destination_.y + rows_[static_cast<size_t>(y)];
    const int end_row = destination_.y + rows_[static_cast<size_t>(y) + 1];
    // Shrinking can leave a row no space: at 100 rows, row 0 spans 0 to 0. Painting it anyway
    // would spill into a row that isn't its own.
    if (first_row == end_row) continue;
    uint32_t* first = target.pixels + static_cast<ptrdiff_t>(first_row) * target.pitch_px + cover.x;
    uint32_t* out = first;
    const uint8_t* source = &pixels[static_cast<size_t>(y * pc::kScreenWidth)];
    for (int x = area.x; x < area.x + area.w; ++x) {
      const int width = columns_[static_cast<size_t>(x) + 1] - columns_[static_cast<size_t>(x)];
      out = std::fill_n(out, width, colours[source[x]]);
    }
    // Colours are looked up once per source row, then copied down: at 960 rows, row 1 covers 4 to
    // 8, so four copies.
    for (int row = first_row + 1; row < end_row; ++row) {
      std::copy_n(first, cover.w,
                  target.pixels + static_cast<ptrdiff_t>(row) * target.pitch_px + cover.x);
    }
  }
}

}  // namespace hosts
