/*
 * Converts between text pictures and boards, and compares the two so that a mismatch prints both.
 * One symbol string serves both directions, a symbol's position being the cell's value. Boards
 * count rows and columns from 1 and the arrays from 0, hence the shifts by one. Bad input is
 * recorded as a test failure without stopping, and the cells concerned keep what a new board
 * holds.
 */
#include "tests/support/board_picture.h"

#include <gtest/gtest.h>

namespace test_support {
namespace {

// The order must follow CellColour: position 0 is empty and 3 is green, so 'G' is read as 3 and 3
// is drawn as 'G'.
constexpr std::string_view kSymbols = ".RBGY";

}  // namespace

board::Board BoardFromPicture(const Picture& picture) {
  board::Board drawn;
  for (int r = 1; r <= board::kRows; ++r) {
    const std::string_view row = picture[r - 1];
    // Checked first because the loop below reads exactly kColumns characters of the row.
    if (row.size() != board::kColumns) {
      ADD_FAILURE() << "row " << r << " has " << row.size() << " characters: \"" << row << "\"";
      continue;
    }
    for (int c = 1; c <= board::kColumns; ++c) {
      const size_t colour = kSymbols.find(row[c - 1]);
      if (colour == std::string_view::npos) {
        ADD_FAILURE() << "row " << r << " column " << c << ": unknown symbol '" << row[c - 1]
                      << "'";
        continue;
      }
      drawn(c, r) = static_cast<board::CellColour>(colour);
    }
  }
  return drawn;
}

Rows PictureOf(const board::Board& cells) {
  Rows rows;
  for (int r = 1; r <= board::kRows; ++r) {
    for (int c = 1; c <= board::kColumns; ++c) {
      const board::CellColour colour = cells(c, r);
      // A value outside 0 to 4 shows as '?', which no valid picture contains, so a corrupt cell
      // cannot pass as a match.
      rows[r - 1] += colour >= 0 && colour <= 4 ? kSymbols[colour] : '?';
    }
  }
  return rows;
}

::testing::AssertionResult HasPicture(const board::Board& cells, const Picture& picture) {
  const Rows actual = PictureOf(cells);
  bool same = true;
  for (int r = 0; r < board::kRows; ++r) same = same && actual[r] == picture[r];
  if (same) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  // The second heading starts at character 19, over the expected rows: sixteen cells and three
  // spaces.
  failure << "board              expected\n";
  for (int r = 0; r < board::kRows; ++r) {
    failure << actual[r] << "   " << picture[r] << (actual[r] == picture[r] ? "" : "   <-") << "\n";
  }
  return failure;
}

}  // namespace test_support
