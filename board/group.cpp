#include "board/group.h"

#include "board/cell_key.h"

namespace board {

bool GroupContains(const GroupList& list, std::string_view key) {
  for (int i = 1; i <= kCells; ++i) {
    if (list[i] == key) return true;
  }
  return false;
}

int SelectGroup(const Board& board, GroupList& list, std::string_view clicked_key,
                const std::function<void(int column, int row)>& on_join) {
  for (int i = 1; i <= kCells; ++i) list[i].clear();

  const CellPos clicked = ParseCellKey(clicked_key);
  if (!OnBoard(clicked)) return 0;

  int group_count = 1;
  // Built anew from the numbers, so it is equal to the keys built below.
  list[1] = MakeCellKey(clicked.column, clicked.row);
  if (on_join) on_join(clicked.column, clicked.row);

  const auto join = [&](int column, int row) {
    std::string key = MakeCellKey(column, row);
    if (GroupContains(list, key)) return;
    // A group has at most as many cells as the board, so this never fails;
    // the test keeps the list's bound whatever happens.
    if (group_count == kCells) return;
    list[++group_count] = std::move(key);
    if (on_join) on_join(column, row);
  };

  // A group of all 160 cells leaves no empty entry behind it: the walk then
  // ends after entry 160.
  for (int cursor = 1; cursor <= kCells && !list[cursor].empty(); ++cursor) {
    const CellPos pos = ParseCellKey(list[cursor]);
    const int c = pos.column;
    const int r = pos.row;
    const CellColour colour = board(c, r);
    if (r != 1 && board(c, r - 1) == colour) join(c, r - 1);
    if (r != kRows && board(c, r + 1) == colour) join(c, r + 1);
    if (c != kColumns && board(c + 1, r) == colour) join(c + 1, r);
    if (c != 1 && board(c - 1, r) == colour) join(c - 1, r);
  }
  return group_count;
}

}  // namespace board
