#pragma once
// The host's own text-console font: 5 x 7 glyphs (with one row below the
// baseline for descenders) in 8 x 8 cells, for printable ASCII. It shows
// the fatal-error report whatever the game's own font file holds.

#include <array>
#include <cstdint>

namespace hosts {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kCellSize = 8;

// Eight rows from the top; bit 4 is the leftmost of the five columns.
using GlyphRows = std::array<uint8_t, kCellSize>;

// The glyph of a character; characters outside printable ASCII show as a box.
const GlyphRows& ConsoleGlyph(char c);

}  // namespace hosts
