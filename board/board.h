#pragma once
// The board: 16 columns by 10 rows of CellColour values, addressed
// (column 1..16 from the left, row 1..10 from the top). Pure rules, no
// drawing and no PC: callers hand in random draws and get told which
// cells changed, so they can draw.

#include <array>
#include <cstdint>

namespace board {

inline constexpr int kColumns = 16;
inline constexpr int kRows = 10;
inline constexpr int kCells = kColumns * kRows;

// 0 empty, 1 red, 2 blue, 3 green, 4 yellow.
using CellColour = int16_t;
inline constexpr CellColour kEmpty = 0;
inline constexpr CellColour kRed = 1;
inline constexpr CellColour kBlue = 2;
inline constexpr CellColour kGreen = 3;
inline constexpr CellColour kYellow = 4;

class Board {
 public:
  CellColour operator()(int column, int row) const { return cells_[Index(column, row)]; }
  CellColour& operator()(int column, int row) { return cells_[Index(column, row)]; }
  bool operator==(const Board&) const = default;

 private:
  static int Index(int column, int row) { return (column - 1) * kRows + (row - 1); }
  std::array<CellColour, kCells> cells_{};
};

}  // namespace board
