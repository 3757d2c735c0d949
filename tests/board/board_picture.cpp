/*
 * Turns text pictures into boards and back, one character for each cell, so that tests can write
 * and compare boards as drawings. Comparison goes through the text form, and a mismatch prints
 * both pictures side by side.
 */
#include "tests/board/board_picture.h"

#include <gtest/gtest.h>

namespace board::testing {
namespace {

// A symbol's position is its cell value: '.' is 0, R is 1 and Y is 4. Both directions rely on this
// order.
constexpr std::string_view kSymbols = ".RBGY";

}  // namespace

Board BoardFromPicture(const Picture& picture) {
  Board board;
  for (int r = 1; r <= kRows; ++r) {
    const std::string_view row = picture[r - 1];
    if (row.size() != kColumns) {
      ADD_FAILURE() << "row " << r << " has " << row.size() << " characters: \"" << row << "\"";
      // A failure is only recorded, so the row must be skipped here; reading a short one would run
      // past its end.
      continue;
    }
    for (int c = 1; c <= kColumns; ++c) {
      const size_t colour = kSymbols.find(row[c - 1]);
      if (colour == std::string_view::npos) {
        ADD_FAILURE() << "row " << r << " column " << c << ": unknown symbol '" << row[c - 1]
                      << "'";
        continue;
      }
      board(c, r) = static_cast<CellColour>(colour);
    }
  }
  return board;
}

Rows PictureOf(const Board& board) {
  Rows rows;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const CellColour colour = board(c, r);
      // A value outside 0 to 4 shows as '?' instead of indexing past the symbols.
      rows[r - 1] += colour >= 0 && colour <= 4 ? kSymbols[colour] : '?';
    }
  }
  return rows;
}

::testing::AssertionResult HasPicture(const Board& board, const Picture& picture) {
  const Rows actual = PictureOf(board);
  bool same = true;
  for (int r = 0; r < kRows; ++r) same = same && actual[r] == picture[r];
  if (same) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure();
  failure << "board              expected\n";
  for (int r = 0; r < kRows; ++r) {
    // An arrow marks each row that differs.
    failure << actual[r] << "   " << picture[r] << (actual[r] == picture[r] ? "" : "   <-") << "\n";
  }
  return failure;
}

}  // namespace board::testing
