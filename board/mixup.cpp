/*
 * Recolours the board in place with one roll per occupied cell, so the draws used equal the blocks
 * present.
 */
#include "board/mixup.h"

namespace board {

void RerollBlocks(Board& board, const std::function<CellColour()>& roll,
                  const std::function<void(int column, int row)>& on_cell) {
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      if (board(c, r) == kEmpty) continue;
      board(c, r) = roll();
      if (on_cell) on_cell(c, r);
    }
  }
}

}  // namespace board
