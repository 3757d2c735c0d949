#pragma once
// Where the board's cells are on the screen: each cell's picture, click
// region and group outline start at its origin, on a pitch of 20 x 18 pixels
// from (1, 12), below the title bar. Columns 1..16 from the left, rows 1..10
// from the top, as the board counts them.

namespace game {

constexpr int CellLeft(int column) {
  return 20 * (column - 1) + 1;
}
constexpr int CellTop(int row) {
  return 18 * (row - 1) + 12;
}

// A cell's click region: the whole pitch.
inline constexpr int kCellRegionWidth = 20;
inline constexpr int kCellRegionHeight = 18;

// The middle of a cell's region, where a click on the cell is aimed.
constexpr int CellCentreX(int column) {
  return CellLeft(column) + kCellRegionWidth / 2;
}
constexpr int CellCentreY(int row) {
  return CellTop(row) + kCellRegionHeight / 2;
}

// The outline of a group's cell, as DrawButton takes it: the corners (x, y)
// and (x + 18, y + 16), the edge of the 19 x 17 cell picture.
inline constexpr int kCellOutlineWidth = 18;
inline constexpr int kCellOutlineHeight = 16;

}  // namespace game
