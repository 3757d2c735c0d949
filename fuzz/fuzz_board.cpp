// The board rules on a board made of the input, each checked against a
// simple model of what it must do. The input:
//   0      bit 0: the clicked key is the text after the board, else the
//          cell (byte 1, byte 2) as signed numbers; bit 1: the group list
//          is instead the lines of that text, as RemoveGroup may be handed
//   1, 2   the clicked column and row
//   3..    160 cells, column by column from the top, each byte % 5 a colour
// Then: group selection, removal, settling, the search for moves before and
// after, and the mix-up with colours drawn from the input.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/cell_key.h"
#include "board/group.h"
#include "board/mixup.h"
#include "board/removal.h"
#include "fuzz/check.h"
#include "fuzz/input.h"

namespace {

using board::Board;
using board::CellColour;
using board::kColumns;
using board::kRows;

using CellSet = std::array<std::array<bool, kRows + 1>, kColumns + 1>;

// The cells of the clicked cell's colour reached from it across edges.
CellSet FloodFill(const Board& board, int column, int row) {
  // The start must lie on the board, as it is marked before any bounds test. Empty cells count as
  // a colour of their own here, just as in SelectGroup, so clicking one collects the empty cells
  // joined to it.
  CellSet in{};
  std::vector<std::pair<int, int>> todo{{column, row}};
  in[column][row] = true;
  while (!todo.empty()) {
    const auto [c, r] = todo.back();
    todo.pop_back();
    const std::pair<int, int> next[] = {{c, r - 1}, {c, r + 1}, {c + 1, r}, {c - 1, r}};
    for (const auto& [nc, nr] : next) {
      // The bounds are tested first, so that the array is not read outside its range.
      if (nc < 1 || nc > kColumns || nr < 1 || nr > kRows || in[nc][nr]) continue;
      if (board(nc, nr) != board(column, row)) continue;
      // Marking a cell when it is queued, not when it is taken out, keeps it from being queued
      // twice.
      in[nc][nr] = true;
      todo.push_back({nc, nr});
    }
  }
  return in;
}

int CountOf(const CellSet& set) {
  int n = 0;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) n += set[c][r] ? 1 : 0;
  }
  return n;
}

// A squared distance of 1 means one step along one axis; a diagonal neighbour gives 2 and the same
// cell 0.
bool Adjacent(board::CellPos a, board::CellPos b) {
  const int dc = a.column - b.column, dr = a.row - b.row;
  return dc * dc + dr * dr == 1;
}

// Blocks fall keeping their order, and the columns that hold any slide to
// the right keeping theirs.
Board Settled(const Board& board) {
  std::vector<std::vector<CellColour>> columns;
  for (int c = 1; c <= kColumns; ++c) {
    std::vector<CellColour> blocks;
    for (int r = 1; r <= kRows; ++r) {
      if (board(c, r) != board::kEmpty) blocks.push_back(board(c, r));
    }
    if (!blocks.empty()) columns.push_back(std::move(blocks));
  }
  // The loops below write blocks only, so the model relies on a new Board being empty.
  Board out;
  // With 14 columns left the first goes to column 3, and a column of four blocks starts at row 7,
  // so both end flush with the right and bottom edges.
  int c = kColumns - static_cast<int>(columns.size()) + 1;
  for (const auto& blocks : columns) {
    int r = kRows - static_cast<int>(blocks.size()) + 1;
    for (const CellColour colour : blocks) out(c, r++) = colour;
    ++c;
  }
  return out;
}

// Looking right and down is enough, since a pair sharing an edge is found from its left or upper
// cell.
bool AnyMove(const Board& board) {
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      if (board(c, r) == board::kEmpty) continue;
      if (c < kColumns && board(c + 1, r) == board(c, r)) return true;
      if (r < kRows && board(c, r + 1) == board(c, r)) return true;
    }
  }
  return false;
}

void CheckMoves(const Board& board) {
  const std::string_view found = board::FindMoves(board);
  KWAD_FUZZ_CHECK(found == (AnyMove(board) ? board::kMovesYes : board::kMovesNo),
                  "the search for moves is wrong");
}

// Selects the group and checks the list against the flood fill; returns the
// cells the list names.
CellSet SelectAndCheck(const Board& board, board::GroupList& list, std::string_view key) {
  // Filling the list with a marker shows up entries that SelectGroup fails to clear, and lets
  // entry 0 prove that it was left alone.
  for (auto& entry : list) entry = "stale";
  std::vector<board::CellPos> joined;
  const int count = board::SelectGroup(board, list, key, [&](int column, int row) {
    joined.push_back({static_cast<int16_t>(column), static_cast<int16_t>(row)});
  });
  KWAD_FUZZ_CHECK(list[0] == "stale", "entry 0 was used");

  // The cell is read from the key, as SelectGroup does, not from the numbers that built it: column
  // 100 and row 5 make " 100  5", which reads as column 10, row 5.
  const board::CellPos clicked = board::ParseCellKey(key);
  if (!board::OnBoard(clicked)) {
    KWAD_FUZZ_CHECK(count == 0 && joined.empty(), "a key off the board gave a group");
    for (int i = 1; i <= board::kCells; ++i)
      KWAD_FUZZ_CHECK(list[i].empty(), "an entry was not cleared");
    return {};
  }
  const CellSet want = FloodFill(board, clicked.column, clicked.row);
  KWAD_FUZZ_CHECK(count == CountOf(want), "the group has the wrong number of cells");
  // This also keeps joined[i - 1] within bounds in the loop below.
  KWAD_FUZZ_CHECK(joined.size() == static_cast<std::size_t>(count),
                  "not every cell was reported joining");

  CellSet got{};
  for (int i = 1; i <= board::kCells; ++i) {
    if (i > count) {
      KWAD_FUZZ_CHECK(list[i].empty(), "an entry behind the group is not empty");
      continue;
    }
    const board::CellPos pos = board::ParseCellKey(list[i]);
    KWAD_FUZZ_CHECK(board::OnBoard(pos), "an entry names no cell");
    // GroupContains compares text, so an entry must match its key exactly and not merely parse to
    // the same cell.
    KWAD_FUZZ_CHECK(list[i] == board::MakeCellKey(pos.column, pos.row),
                    "an entry is not a cell key");
    // Since the count already equals the size of the flood fill, having no repeats and no foreign
    // cells proves that the two sets are the same.
    KWAD_FUZZ_CHECK(!got[pos.column][pos.row], "a cell is in the group twice");
    KWAD_FUZZ_CHECK(want[pos.column][pos.row],
                    "a cell of the group is not joined to the clicked one");
    KWAD_FUZZ_CHECK(joined[i - 1].column == pos.column && joined[i - 1].row == pos.row,
                    "cells were reported out of their order in the list");
    // The clicked cell has nothing before it and is exempt; each later entry needs a neighbour
    // among the entries ahead of it.
    bool touches_earlier = i == 1;
    for (int j = 1; j < i && !touches_earlier; ++j) {
      touches_earlier = Adjacent(pos, board::ParseCellKey(list[j]));
    }
    KWAD_FUZZ_CHECK(touches_earlier, "a cell joined before any neighbour of it had");
    got[pos.column][pos.row] = true;
  }
  KWAD_FUZZ_CHECK(list[1] == board::MakeCellKey(clicked.column, clicked.row),
                  "the clicked cell is not first");
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      KWAD_FUZZ_CHECK(board::GroupContains(list, board::MakeCellKey(c, r)) == got[c][r],
                      "GroupContains disagrees with the list");
    }
  }
  return got;
}

// The cells a hand-made list names, as RemoveGroup reads them.
CellSet NamedCells(const board::GroupList& list, int* count) {
  // The count covers non-empty entries, not distinct cells: " 1  1" twice and "x" give a count of
  // 3 but mark one cell, because "x" reads as column 0, row 0.
  CellSet named{};
  *count = 0;
  for (int i = 1; i <= board::kCells; ++i) {
    if (list[i].empty()) continue;
    ++*count;
    const board::CellPos pos = board::ParseCellKey(list[i]);
    if (board::OnBoard(pos)) named[pos.column][pos.row] = true;
  }
  return named;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kwad_fuzz::Input in(data, size);
  const uint8_t flags = in.Byte();
  // Going through int8_t turns byte 255 into -1, so negative positions are tried as well.
  const int column = static_cast<int8_t>(in.Byte());
  const int row = static_cast<int8_t>(in.Byte());
  Board board;
  std::vector<CellColour> draws;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      const uint8_t byte = in.Byte();
      board(c, r) = static_cast<CellColour>(byte % 5);
      // One byte serves twice: 19 gives cell value 4 (19 % 5) and draw 4 (1 + 19 / 5 % 4). Draws
      // stay within 1 to 4, so a reroll never yields 0.
      draws.push_back(static_cast<CellColour>(1 + byte / 5 % 4));
    }
  }
  const std::string_view text = in.Text(SIZE_MAX);
  CheckMoves(board);

  board::GroupList list;
  CellSet group{};
  int count = 0;
  if (flags & 2) {
    std::size_t i = 1, start = 0;
    // A blank line leaves an empty entry between filled ones, which RemoveGroup has to skip.
    // Without a further newline, end becomes the text's size and the next start lies past it,
    // ending the loop.
    while (i <= board::kCells && start <= text.size()) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      list[i++] = std::string(text.substr(start, end - start));
      start = end + 1;
    }
    group = NamedCells(list, &count);
  } else {
    const std::string key = (flags & 1) ? std::string(text) : board::MakeCellKey(column, row);
    group = SelectAndCheck(board, list, key);
    count = CountOf(group);
  }

  const Board before = board;
  // The starting values are ones the removal would not produce, so a gain wrongly overwritten for
  // a lone block, or a group size never stored, is noticed.
  board::MoveScore score{.score = 1000, .last_gain = 7, .last_group_size = -1};
  board::RemoveGroup(board, list, score);
  KWAD_FUZZ_CHECK(score.last_group_size == count, "the group size is not the count of its entries");
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      // The threshold applies to entries, so two lines naming the same cell are enough to empty
      // it.
      const bool emptied = count >= 2 && group[c][r];
      KWAD_FUZZ_CHECK(board(c, r) == (emptied ? board::kEmpty : before(c, r)),
                      "removal changed a cell outside the group, or kept one of it");
    }
  }
  const double gain = count >= 2 ? 250.0 * count * count : 0;
  // Exact comparison works because these whole numbers are small enough for a double to hold
  // without rounding.
  KWAD_FUZZ_CHECK(score.score == 1000 + gain && score.last_gain == (count >= 2 ? gain : 7),
                  "the removal scored wrongly");

  // The model has to be built before SettleBoard changes the board in place.
  const Board want = Settled(board);
  board::SettleBoard(board);
  KWAD_FUZZ_CHECK(board == want,
                  "settling did not let the blocks fall and the columns slide right");
  CheckMoves(board);

  std::size_t next_draw = 0;
  std::vector<std::pair<int, int>> rolled;
  const Board settled = board;
  board::RerollBlocks(
      board, [&] { return draws[next_draw++ % draws.size()]; },
      [&](int c, int r) {
        rolled.push_back({c, r});
      });
  // k numbers the blocks in walk order, so block k must be the k-th cell reported and hold the
  // k-th draw.
  std::size_t k = 0;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      if (settled(c, r) == board::kEmpty) {
        KWAD_FUZZ_CHECK(board(c, r) == board::kEmpty, "the mix-up filled an empty cell");
        continue;
      }
      KWAD_FUZZ_CHECK(k < rolled.size() && rolled[k] == std::pair(c, r),
                      "the mix-up skipped a block");
      KWAD_FUZZ_CHECK(board(c, r) == draws[k % draws.size()],
                      "a block did not get its drawn colour");
      ++k;
    }
  }
  // The loop catches missing blocks; these equalities catch surplus reports and surplus draws.
  KWAD_FUZZ_CHECK(k == rolled.size() && k == next_draw, "the mix-up rolled more than the blocks");
  return 0;
}
