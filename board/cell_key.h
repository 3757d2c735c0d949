#pragma once
// CellKey: the text that names a cell, " 1  1" .. " 16  10". It labels a
// cell's click region and fills the GroupList, so every key is built here.

#include <cstdint>
#include <string>
#include <string_view>

namespace board {

// Each number is a sign position (blank, or "-" when negative) and its
// digits; the two are joined by one blank, so a key has two blanks between
// the numbers.
std::string MakeCellKey(int column, int row);

struct CellPos {
  int16_t column;
  int16_t row;
};

// Column = numeric value of characters 1..3, row = numeric value of the
// characters from position 4 on (at most 5). Any text is accepted: missing
// characters count as nothing, and what is not a number reads as 0.
CellPos ParseCellKey(std::string_view key);

// The numeric value of a piece of text, read the way BASIC's VAL reads it:
// blanks skipped anywhere, an optional sign, digits, an optional fraction and
// an optional exponent (E or D), stopping at the first other character; then
// rounded half to even and held to the 16-bit range.
int16_t NumericValue(std::string_view text);

// True for a cell that lies on the board.
constexpr bool OnBoard(CellPos pos) {
  return pos.column >= 1 && pos.column <= 16 && pos.row >= 1 && pos.row <= 10;
}

}  // namespace board
