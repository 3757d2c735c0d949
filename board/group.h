#pragma once
// Group selection: the clicked block and every block of its colour reached
// from it through edges (up, down, right, left), collected breadth first as
// CellKey texts.

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "board/board.h"

namespace board {

// Entries 1..GroupCount hold the group in the order its cells joined; every
// entry above is empty. Entry 0 is never used.
using GroupList = std::array<std::string, kCells + 1>;

// True when key equals one of entries 1..160. The scan goes on through the
// empty entries behind the group; only a match ends it early.
bool GroupContains(const GroupList& list, std::string_view key);

// Clears entries 1..160 and collects the group of the cell named by
// clicked_key. on_join(column, row) is called for each cell as it joins, the
// clicked cell first, so the caller can outline it. Returns GroupCount. The
// board is not changed. A key that names no cell on the board gives an empty
// list and 0.
int SelectGroup(const Board& board, GroupList& list, std::string_view clicked_key,
                const std::function<void(int column, int row)>& on_join);

}  // namespace board
