#include "hosts/common/viewport.h"

#include <algorithm>
#include <array>

#include "pc/hardware.h"

namespace hosts {

Rect DestinationRect(int window_w, int window_h) {
  if (window_w <= 0 || window_h <= 0) return {};
  // Compare 4:3 against w:h in integers: wider windows are bound by height.
  int w = 0;
  int h = 0;
  if (window_w * 3 >= window_h * 4) {
    h = window_h;
    w = std::max(1, window_h * 4 / 3);
  } else {
    w = window_w;
    h = std::max(1, window_w * 3 / 4);
  }
  return {(window_w - w) / 2, (window_h - h) / 2, w, h};
}

DriverPoint WindowToDriver(int x, int y, const Rect& rect) {
  if (rect.w <= 0 || rect.h <= 0) return {};
  // The pixel whose span holds the offset: the last i with
  // floor(i * extent / pixels) <= offset, as the picture is drawn.
  auto to_pixel = [](int offset, int extent, int pixels) {
    if (offset < 0) return 0;
    long long pixel = ((static_cast<long long>(offset) + 1) * pixels - 1) / extent;
    return static_cast<int>(std::min<long long>(pixel, pixels - 1));
  };
  int x_px = to_pixel(x - rect.x, rect.w, pc::kScreenWidth);
  int y_px = to_pixel(y - rect.y, rect.h, pc::kScreenHeight);
  return {x_px * 2, y_px};
}

Size InitialWindowSize(int usable_w, int usable_h) {
  constexpr std::array<Size, 3> kSizes{{{1280, 960}, {960, 720}, {640, 480}}};
  for (const Size& size : kSizes) {
    if (size.w <= usable_w && size.h <= usable_h) return size;
  }
  return kSizes.back();
}

}  // namespace hosts
