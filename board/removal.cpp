/*
 * Carries a move from its list of keys to a settled board. RemoveGroup scores and empties the
 * named cells, SettleBoard closes the gaps, and FindMoves then reads the result. The board is the
 * only state the steps share, besides the score record.
 */
#include "board/removal.h"

#include <cmath>

#include "board/cell_key.h"

namespace board {

void RemoveGroup(Board& board, const GroupList& list, MoveScore& score) {
  int16_t count = 0;
  for (int i = 1; i <= kCells; ++i) {
    if (!list[i].empty()) ++count;
  }
  score.last_group_size = count;
  if (count <= 1) return;

  // Two entries give 1000 points and a full list of 160 gives 6400000.
  score.last_gain = std::floor(static_cast<double>(count) * count * 250);
  score.score += score.last_gain;
  for (int i = 1; i <= kCells; ++i) {
    if (list[i].empty()) continue;
    const CellPos pos = ParseCellKey(list[i]);
    // Keys come from SelectGroup and always name a cell; anything else is
    // counted but never written outside the board.
    if (OnBoard(pos)) board(pos.column, pos.row) = kEmpty;
  }
}

void DropBlocks(Board& board) {
  for (int c = 1; c <= kColumns; ++c) {
    // A pass lowers a block with a gap beneath it by one row. The longest fall is nine rows, so
    // ten passes are enough.
    for (int pass = 0; pass < kRows; ++pass) {
      for (int r = kRows; r >= 2; --r) {
        if (board(c, r) == kEmpty) {
          board(c, r) = board(c, r - 1);
          board(c, r - 1) = kEmpty;
        }
      }
    }
  }
}

namespace {

bool ColumnEmpty(const Board& board, int column) {
  for (int r = 1; r <= kRows; ++r) {
    if (board(column, r) != kEmpty) return false;
  }
  return true;
}

}  // namespace

void ShiftColumns(Board& board) {
  // With columns 1 and 2 filled and 3 empty, the first pass moves 2 into 3, and only the second
  // moves 1 into 2.
  for (int pass = 0; pass < kColumns; ++pass) {
    for (int c = 1; c <= kColumns; ++c) {
      if (c == 1 || !ColumnEmpty(board, c)) continue;
      for (int r = 1; r <= kRows; ++r) {
        board(c, r) = board(c - 1, r);
        board(c - 1, r) = kEmpty;
      }
    }
  }
}

void SettleBoard(Board& board) {
  DropBlocks(board);
  ShiftColumns(board);
}

std::string_view FindMoves(const Board& board) {
  bool moves_left = false;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      const CellColour colour = board(c, r);
      // Two empty neighbours are no move, so empty cells are skipped before colours are compared.
      if (colour == kEmpty || moves_left) continue;
      if ((r != 1 && board(c, r - 1) == colour) || (r != kRows && board(c, r + 1) == colour) ||
          (c != kColumns && board(c + 1, r) == colour) || (c != 1 && board(c - 1, r) == colour)) {
        moves_left = true;
        break;  // the rest of this column is skipped
      }
    }
  }
  return moves_left ? kMovesYes : kMovesNo;
}

}  // namespace board
