/*
 * Keeps a grid of optional characters and paints it over the screen's pixels on request. Write
 * moves the cursor through the grid and scrolls it; DrawOver only reads it, so the console can be
 * redrawn over each new picture.
 */
#include "hosts/common/text_console.h"

#include <algorithm>

namespace hosts {

namespace {
// Glyphs sit one pixel in from the left of their cell, two from the right.
constexpr int kGlyphLeft = 1;
}  // namespace

void TextConsole::NewLine() {
  column_ = 0;
  if (row_ + 1 < kRows) {
    ++row_;
    return;
  }
  // The oldest row goes to the bottom and is emptied, not filled with spaces, so the screen shows
  // through it.
  std::rotate(cells_.begin(), cells_.begin() + 1, cells_.end());
  cells_.back().fill(std::nullopt);
}

void TextConsole::Write(std::string_view text) {
  for (char c : text) {
    if (c == '\n') {
      NewLine();
    } else if (c == '\r') {
      column_ = 0;
    } else {
      cells_[row_][column_] = c;
      written_ = true;
      // Wrapping at once keeps the cursor inside the grid; a '\n' straight after 40 characters
      // therefore leaves a blank row.
      if (++column_ == kColumns) NewLine();
    }
  }
}

void TextConsole::DrawOver(pc::Screen::Pixels& pixels) const {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      if (!cells_[row][column]) continue;
      const GlyphRows& glyph = ConsoleGlyph(*cells_[row][column]);
      for (int y = 0; y < kCellSize; ++y) {
        uint8_t* out = &pixels[(row * kCellSize + y) * pc::kScreenWidth + column * kCellSize];
        for (int x = 0; x < kCellSize; ++x) {
          int column_in_glyph = x - kGlyphLeft;
          // The highest of a glyph row's kGlyphWidth bits is its leftmost pixel.
          bool ink = column_in_glyph >= 0 && column_in_glyph < kGlyphWidth &&
                     ((glyph[y] >> (kGlyphWidth - 1 - column_in_glyph)) & 1) != 0;
          out[x] = ink ? kInk : kPaper;
        }
      }
    }
  }
}

}  // namespace hosts
