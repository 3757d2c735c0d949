#pragma once
// The mix-up: every block gets a new colour; empty cells stay empty.

#include <functional>

#include "board/board.h"

namespace board {

// Column by column, each from the top down: every non-empty cell becomes
// roll(), then on_cell(column, row) is called so the caller can draw it and
// pause. Empty cells are skipped entirely.
void RerollBlocks(Board& board, const std::function<CellColour()>& roll,
                  const std::function<void(int column, int row)>& on_cell);

}  // namespace board
