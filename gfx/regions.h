#pragma once
// The click regions of the screen and DrawButton, the one widget that draws
// bars, buttons, outlines and labels and registers regions.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gfx/font.h"
#include "pc/screen.h"

namespace gfx {

// Button styles; any other value is a fill colour.
inline constexpr int16_t kStyleOutline = -1;
inline constexpr int16_t kStyleLabelOnly = -2;
inline constexpr int16_t kStyleRegionOnly = -3;

// Five parallel arrays, entries 1..count valid in registration order; entry 0
// is never used, so it holds 300 regions.
struct RegionTable {
  static constexpr int kLast = 300;
  std::array<int16_t, kLast + 1> left{};
  std::array<int16_t, kLast + 1> top{};
  std::array<int16_t, kLast + 1> width{};
  std::array<int16_t, kLast + 1> height{};
  std::array<std::string, kLast + 1> label{};
  int16_t count = 0;

  // Appends a region; error 9 at the 301st, which leaves the count at 301.
  void Register(int16_t x, int16_t y, int16_t w, int16_t h, std::string_view text);

  // The first valid region strictly containing the point, or 0.
  int Hit(int px, int py) const;

  // The first valid region with this label, or 0.
  int Find(std::string_view text) const;

  // The middle of region i, where a click on it is aimed.
  int CentreX(int i) const { return left[i] + width[i] / 2; }
  int CentreY(int i) const { return top[i] + height[i] / 2; }

  // The last valid entry: the count, kept inside the table (after the
  // refused 301st registration the count is past it).
  int Last() const { return std::clamp<int>(count, 0, kLast); }
};

// Where widgets draw: the screen and the font.
struct Canvas {
  pc::Screen& screen;
  const FontTable& font;
};

// Registers first when `reg` is 1, then draws by style. Rectangles have the
// corners (x, y) and (x + w, y + h), both included.
void DrawButton(Canvas canvas, RegionTable& regions, int16_t x, int16_t y, int16_t w, int16_t h,
                std::string_view label, int16_t style, int16_t colour, int16_t eighth, int16_t reg);

}  // namespace gfx
