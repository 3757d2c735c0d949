/*
 * Draws points, lines, boxes and blocks into the pixel array. Plot and Line clip to the screen,
 * whereas Grab and Copy fail unless the whole rectangle fits. Filled boxes and Copy write the
 * array directly, so they mark the changed span and count a write for each row themselves.
 */
#include "pc/screen.h"

#include <algorithm>
#include <cstdlib>

#include "pc/fatal_error.h"

namespace pc {

namespace {

bool OnScreen(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

// -1 selects the default foreground; other values keep their low 8 bits, so 256 gives 0.
int ColourIndex(int colour) {
  return colour == -1 ? kDefaultForeground : (colour & 0xFF);
}

}  // namespace

// Unlike in Line, -1 is no default here: it is masked to 255.
void Screen::Plot(int x, int y, int colour) {
  if (OnScreen(x, y)) Put(x, y, static_cast<uint8_t>(colour & 0xFF));
}

void Screen::Line(int x1, int y1, int x2, int y2, int colour, LineKind kind) {
  const uint8_t c = static_cast<uint8_t>(ColourIndex(colour));
  auto put = [&](int x, int y) {
    if (OnScreen(x, y)) Put(x, y, c);
  };
  if (kind == LineKind::kLine) {
    // Bresenham, both end points included.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    // dy is kept negative so that one error term serves both axes.
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (int x = x1, y = y1;;) {
      put(x, y);
      if (x == x2 && y == y2) break;
      // Taken once, so both tests see the same error and a step can be diagonal. From (0,0) to
      // (3,1), err starts at 2 and the points are (0,0), (1,0), (2,1), (3,1).
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x += sx;
      if (e2 <= dx) err += dx, y += sy;
    }
    return;
  }
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  if (kind == LineKind::kFilledBox) {
    const int x0 = std::max(left, 0), x9 = std::min(right, kScreenWidth - 1);
    for (int y = std::max(top, 0); y <= std::min(bottom, kScreenHeight - 1); ++y) {
      // A box wholly left or right of the screen leaves no columns to fill or mark.
      if (x0 > x9) break;
      std::fill_n(&pixels_[y * kScreenWidth + x0], x9 - x0 + 1, c);
      changes_.Mark(y, x0, x9);
      ++writes_;
    }
    return;
  }
  // Edges are clipped pixel by pixel, so a side off the screen is not drawn at the border instead.
  for (int x = left; x <= right; ++x) put(x, top), put(x, bottom);
  for (int y = top; y <= bottom; ++y) put(left, y), put(right, y);
}

void Screen::Grab(int x1, int y1, int x2, int y2, std::span<uint8_t> store) const {
  const int left = std::min(x1, x2), top = std::min(y1, y2);
  const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
  // Two opposite corners on the screen put the whole rectangle on it.
  const bool fits = OnScreen(left, top) && OnScreen(left + width - 1, top + height - 1);
  const std::size_t needed = kBlockHeaderBytes + static_cast<std::size_t>(width) * height;
  if (!fits || store.size() < needed) Fail(ErrorCode::kIllegalFunctionCall, FaultSite::kScreenGrab);
  const int width_bits = width * 8;
  // Low byte first: width 320 gives 2560, stored as 0x00, 0x0A.
  store[0] = static_cast<uint8_t>(width_bits & 0xFF);
  store[1] = static_cast<uint8_t>(width_bits >> 8);
  store[2] = static_cast<uint8_t>(height & 0xFF);
  store[3] = static_cast<uint8_t>(height >> 8);
  std::size_t at = kBlockHeaderBytes;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) store[at++] = pixels_[y * kScreenWidth + x];
  }
}

void Screen::Copy(int x, int y, std::span<const uint8_t> block, CopyAction action) {
  const int width = BlockWidth(block), height = BlockHeight(block);
  // A block too short for its header reads as 0 x 0 and is refused here.
  const bool fits = width >= 1 && height >= 1 && x >= 0 && y >= 0 && x + width - 1 < kScreenWidth &&
                    y + height - 1 < kScreenHeight;
  if (!fits || block.size() < kBlockHeaderBytes + static_cast<std::size_t>(width) * height) {
    Fail(ErrorCode::kIllegalFunctionCall, FaultSite::kScreenCopy);
  }
  std::size_t at = kBlockHeaderBytes;
  for (int row = 0; row < height; ++row) {
    changes_.Mark(y + row, x, x + width - 1);
    ++writes_;
    uint8_t* out = &pixels_[(y + row) * kScreenWidth + x];
    for (int col = 0; col < width; ++col, ++at) {
      const uint8_t p = block[at];
      switch (action) {
        case CopyAction::kOr:
          out[col] |= p;
          break;
        case CopyAction::kAnd:
          out[col] &= p;
          break;
        case CopyAction::kInverted:
          out[col] = static_cast<uint8_t>(~p);
          break;
        case CopyAction::kCopy:
          out[col] = p;
          break;
        case CopyAction::kXor:
          // Copying the same block twice to the same place restores the pixels.
          out[col] ^= p;
          break;
      }
    }
  }
}

}  // namespace pc
