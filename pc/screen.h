#pragma once
// The 320 x 200 indexed screen of VGA mode 13h and its drawing operations.
// Drawing is clipped pixel by pixel; block copies are not clipped and must
// lie wholly on the screen (error 5 otherwise).

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "pc/hardware.h"
#include "pc/image_block.h"

namespace pc {

enum class LineKind : int { kLine = 0, kBox = 1, kFilledBox = 2 };

// How a copied block meets the screen.
enum class CopyAction : int { kOr = 0, kAnd = 1, kInverted = 2, kCopy = 3, kXor = 4 };

inline constexpr int kDefaultForeground = 15;

// The pixels of one row written since the changes were last taken:
// columns first..last, none when first > last.
struct RowSpan {
  int16_t first = kScreenWidth;
  int16_t last = -1;
  bool empty() const { return first > last; }
  bool operator==(const RowSpan&) const = default;
};

// What was written to the screen, row by row. A window shows only these
// places again, so a frame that changed two cells costs two cells.
struct ScreenChanges {
  std::array<RowSpan, kScreenHeight> rows{};
  bool any = false;

  void Mark(int y, int first_x, int last_x) {
    RowSpan& row = rows[static_cast<size_t>(y)];
    row.first = static_cast<int16_t>(std::min<int>(row.first, first_x));
    row.last = static_cast<int16_t>(std::max<int>(row.last, last_x));
    any = true;
  }
  void MarkAll() {
    rows.fill({0, kScreenWidth - 1});
    any = true;
  }
};

class Screen {
 public:
  using Pixels = std::array<uint8_t, kScreenPixels>;

  Screen() { Clear(); }

  void Clear() {
    pixels_.fill(0);
    changes_.MarkAll();
    ++writes_;
  }

  // Writes the colour's low 8 bits; a point off the screen is ignored.
  void Plot(int x, int y, int colour);

  // A line, a box outline or a filled box between two corners given in any
  // order, corners included. Colour -1 is the default foreground (15).
  void Line(int x1, int y1, int x2, int y2, int colour, LineKind kind);

  // Copies the rectangle into `store` as an ImageBlock. Error 5 when the
  // store has no room or the rectangle leaves the screen.
  void Grab(int x1, int y1, int x2, int y2, std::span<uint8_t> store) const;

  // Copies a block with its top-left pixel at (x, y). Error 5 when the block
  // is empty, does not lie wholly on the screen, or claims more pixels than
  // `block` holds.
  void Copy(int x, int y, std::span<const uint8_t> block, CopyAction action);

  uint8_t At(int x, int y) const { return pixels_[y * kScreenWidth + x]; }
  const Pixels& pixels() const { return pixels_; }
  // Writing through this counts as changing every pixel.
  Pixels& WritablePixels() {
    changes_.MarkAll();
    ++writes_;
    return pixels_;
  }

  // The places written since the last call, and a fresh start.
  ScreenChanges TakeChanges() { return std::exchange(changes_, ScreenChanges{}); }
  bool changed() const { return changes_.any; }

  // Writes so far, of any kind: the PC tells by it whether the program drew.
  uint64_t writes() const { return writes_; }

 private:
  void Put(int x, int y, uint8_t colour) {
    pixels_[y * kScreenWidth + x] = colour;
    changes_.Mark(y, x, x);
    ++writes_;
  }

  Pixels pixels_;
  ScreenChanges changes_;
  uint64_t writes_ = 0;
};

}  // namespace pc
