#pragma once
// Carrying out a move once its group is known: score and empty the group,
// let the blocks fall and the columns slide right, and look for moves left.

#include <cstdint>
#include <string_view>

#include "board/board.h"
#include "board/group.h"

namespace board {

// Score: points of the current game. LastGain: points of the last removal.
// LastGroupSize: cells of the group found at the last click, removed or not.
struct MoveScore {
  double score = 0;
  double last_gain = 0;
  int16_t last_group_size = 0;
};

// Counts the non-empty entries 1..160 as last_group_size. A group of two or
// more scores n * n * 250 and its cells are emptied; a lone block changes
// nothing else. (The pause before it is the caller's.)
void RemoveGroup(Board& board, const GroupList& list, MoveScore& score);

// Blocks fall into the empty cells below them: per column, 10 full passes,
// each over rows 10 down to 2.
void DropBlocks(Board& board);

// An empty column takes the column on its left: 16 full passes, each over
// columns 1 to 16, so a column crosses a whole run of empty ones in one pass.
void ShiftColumns(Board& board);

// DropBlocks, then ShiftColumns.
void SettleBoard(Board& board);

// "yes" when two cells that share an edge hold the same block colour, else
// "no" (also for an empty board).
std::string_view FindMoves(const Board& board);

inline constexpr std::string_view kMovesYes = "yes";
inline constexpr std::string_view kMovesNo = "no";

}  // namespace board
