#pragma once
// Where a window on the X root shows each screen pixel, for reading a
// screenshot back to the 320 x 200 screen: the first window pixel of the
// span the scaler draws that pixel on. Any other pixel of a span is no
// better, and a centre would be worse: between 1x and 2x it falls on the
// neighbouring pixel's span as often as not.

#include "hosts/common/scaler.h"
#include "hosts/common/viewport.h"

namespace hosts {

struct RootPoint {
  int x = 0;
  int y = 0;
  bool operator==(const RootPoint&) const = default;
};

class ScreenReadback {
 public:
  // `window`: the window's place and size on the root.
  explicit ScreenReadback(const Rect& window)
      : origin_{window.x, window.y}, scaler_(DestinationRect(window.w, window.h)) {}

  // The root position showing screen pixel (sx, sy).
  RootPoint At(int sx, int sy) const {
    const Rect cover = scaler_.Cover({sx, sy, 1, 1});
    return {origin_.x + cover.x, origin_.y + cover.y};
  }

 private:
  RootPoint origin_;
  Scaler scaler_;
};

}  // namespace hosts
