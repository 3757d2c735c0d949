#pragma once
// The 320 x 200 screen enlarged straight to its 4:3 rectangle in the window,
// nearest-neighbour. VGA column x covers window columns start(x) up to
// start(x + 1), with start(i) = i * width / 320, and rows alike: where the
// scale is whole every pixel is the same size; where it is not (4.8 rows a
// VGA row at 960 rows) sizes differ by at most one, and nothing is blurred.

#include <array>
#include <cstdint>
#include <span>

#include "hosts/common/viewport.h"
#include "pc/hardware.h"
#include "pc/screen.h"

namespace hosts {

// Where each of `count` source pixels starts in `extent` destination pixels;
// the last entry is `extent`.
template <size_t count>
std::array<int, count + 1> SpanStarts(int extent) {
  std::array<int, count + 1> starts{};
  for (size_t i = 0; i <= count; ++i) {
    starts[i] =
        static_cast<int>(static_cast<long long>(i) * extent / static_cast<long long>(count));
  }
  return starts;
}

// A rectangle of screen pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  bool operator==(const ScreenRect&) const = default;
};

// 32-bit pixels to draw into: a window surface or a picture in memory.
struct PixelTarget {
  uint32_t* pixels = nullptr;
  int pitch_px = 0;  // pixels from one row to the next
  int w = 0;
  int h = 0;
  // The picture fills the target, which is shown at 4:3 by other means (a
  // browser canvas of 320 x 200 stretched by its page), rather than taking
  // the largest 4:3 rectangle in it.
  bool fill = false;
};

class Scaler {
 public:
  explicit Scaler(Rect destination = {});

  const Rect& destination() const { return destination_; }
  const std::array<int, pc::kScreenWidth + 1>& column_starts() const { return columns_; }
  const std::array<int, pc::kScreenHeight + 1>& row_starts() const { return rows_; }

  // The target pixels that show `area`.
  Rect Cover(const ScreenRect& area) const;

  // Draws `area` of `pixels` (palette indices), coloured by `colours`.
  void Draw(const pc::Screen::Pixels& pixels, const ScreenRect& area,
            const std::array<uint32_t, 256>& colours, const PixelTarget& target) const;

 private:
  Rect destination_;
  std::array<int, pc::kScreenWidth + 1> columns_;
  std::array<int, pc::kScreenHeight + 1> rows_;
};

}  // namespace hosts
