/*
 * Checks the flood fill that finds the same-coloured blocks connected to a clicked cell, and the
 * lookup of a key in its result. SelectGroup writes the group as text keys into a list and calls
 * back for each cell that joins; Select records both, and ListedCells turns the keys back into
 * cells, so that one expected vector can be compared with each of them. Columns run from 1 to 16
 * and rows from 1 at the top to 10. List entries count from 1 to 160, and entry 0 takes no part.
 */
#include "board/group.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/cell_key.h"
#include "tests/support/board_picture.h"

namespace board {
namespace {

using test_support::BoardFromPicture;
using test_support::Picture;
using Cell = std::pair<int, int>;

// Runs a selection and records the joins in their order.
struct Selection {
  int count = 0;
  // Filled from entry 1 upwards, so entry i should name the same cell as joins[i - 1].
  GroupList list;
  std::vector<Cell> joins;
};

Selection Select(const Board& board, int column, int row) {
  Selection s;
  // The callback appends to the same Selection that holds the list, so one call yields the count,
  // the list and the join order of a single walk.
  s.count = SelectGroup(board, s.list, MakeCellKey(column, row),
                        [&](int c, int r) { s.joins.emplace_back(c, r); });
  return s;
}

// The list entries 1..count as cells, checking every entry above is empty.
std::vector<Cell> ListedCells(const Selection& s) {
  std::vector<Cell> cells;
  // The loop runs over the whole list and not just up to the count, so that keys left behind by a
  // larger group make the test fail.
  for (int i = 1; i <= kCells; ++i) {
    if (i <= s.count) {
      const CellPos pos = ParseCellKey(s.list[i]);
      // Parsing a key and building it again must give the same text, so an entry with different
      // spacing fails here even if it names the right cell.
      EXPECT_EQ(s.list[i], MakeCellKey(pos.column, pos.row)) << "entry " << i;
      cells.emplace_back(pos.column, pos.row);
    } else {
      EXPECT_TRUE(s.list[i].empty()) << "entry " << i << " is \"" << s.list[i] << "\"";
    }
  }
  return cells;
}

TEST(SelectGroupTest, SquareOfFourJoinsBreadthFirstOnceEach) {
  const Board board = BoardFromPicture({
      "BGBGBGBGBGBGBGBG",
      "GBGBGBGBGBGBGBGB",
      "BGBGBGBGBGBGBGBG",
      "GBGBGBGBGBGBGBGB",
      "BGBGRRBGBGBGBGBG",
      "GBGBRRGBGBGBGBGB",
      "BGBGBGBGBGBGBGBG",
      "GBGBGBGBGBGBGBGB",
      "BGBGBGBGBGBGBGBG",
      "GBGBGBGBGBGBGBGB",
  });
  // From (5, 5) the cell below joins first, then the one on the right. (6, 6) touches both of
  // these, but it joins through (5, 6), which is visited first, and must not be added again when
  // the walk reaches (6, 5).
  const Selection s = Select(board, 5, 5);
  EXPECT_EQ(s.count, 4);
  // In a key each number has a space in front and one more space separates the two, hence the
  // double gap in the middle.
  EXPECT_EQ(s.list[1], " 5  5");
  EXPECT_EQ(s.list[2], " 5  6");
  EXPECT_EQ(s.list[3], " 6  5");
  EXPECT_EQ(s.list[4], " 6  6");
  const std::vector<Cell> order = {{5, 5}, {5, 6}, {6, 5}, {6, 6}};
  EXPECT_EQ(ListedCells(s), order);
  EXPECT_EQ(s.joins, order);
}

// A plus shows the order of the neighbours (up, down, right, left) and that
// the walk goes out one ring at a time.
TEST(SelectGroupTest, NeighboursJoinUpDownRightLeft) {
  const Board board = BoardFromPicture({
      "................",
      "................",
      ".......Y........",
      ".......Y........",
      ".....YYYYY......",
      ".......Y........",
      ".......Y........",
      "................",
      "................",
      "................",
  });
  const Selection s = Select(board, 8, 5);
  // The centre comes first, then the four cells next to it, then the four tips in the order in
  // which their inner neighbours joined. A depth-first walk would reach (8, 3) before (8, 6).
  const std::vector<Cell> order = {{8, 5}, {8, 4}, {8, 6},  {9, 5}, {7, 5},
                                   {8, 3}, {8, 7}, {10, 5}, {6, 5}};
  EXPECT_EQ(s.count, 9);
  EXPECT_EQ(ListedCells(s), order);
  EXPECT_EQ(s.joins, order);
}

TEST(SelectGroupTest, SelectionLeavesTheBoardAsItWas) {
  const Board board = BoardFromPicture({
      "RRRRRRRRRRRRRRRR",
      "RBBBBBBBBBBBBBBR",
      "RRRRRRRRRRRRRRRR",
      "GGGGGGGGGGGGGGGG",
      "YYYYYYYYYYYYYYYY",
      "................",
      "BBBBBBBBBBBBBBBB",
      "RGRGRGRGRGRGRGRG",
      "GRGRGRGRGRGRGRGR",
      "YYYYYYYYYYYYYYYY",
  });
  const Board before = board;
  // The reds of rows 1 to 3 form a closed ring of 16 + 2 + 16 = 34 blocks, so the walk goes round
  // it both ways and meets itself before the boards are compared.
  Select(board, 1, 1);
  EXPECT_EQ(board, before);
}

// Cases where the group is the clicked block alone or a few blocks, each
// with same-coloured cells that must not join.
struct GroupCase {
  const char* name;
  Picture picture;
  Cell clicked;
  // Expected cells in join order, starting with the clicked one; the test compares the order as
  // well as the contents.
  std::vector<Cell> group;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const GroupCase& c, std::ostream* os) {
  *os << c.name;
}

class GroupCaseTest : public ::testing::TestWithParam<GroupCase> {};

TEST_P(GroupCaseTest, FindsExactlyTheGroup) {
  const GroupCase& c = GetParam();
  const Selection s = Select(BoardFromPicture(c.picture), c.clicked.first, c.clicked.second);
  EXPECT_EQ(s.count, static_cast<int>(c.group.size()));
  EXPECT_EQ(ListedCells(s), c.group);
  EXPECT_EQ(s.joins, c.group);
}

// Numbered column by column, cell (c, r) is (c - 1) * 10 + r, which makes (4, 10) number 40 and
// (5, 1) number 41. Both hold red in the top and bottom row cases, so a step of one without a
// check on the row would join them. In the last case (16, 10) has green only above it, and (15, 9)
// joins in turn through (16, 9).
const GroupCase kGroupCases[] = {
    {"LoneBlock",
     {"................", "................", "................", "........G.......",
      ".......GRG......", "........G.......", "................", "................",
      "................", "................"},
     {8, 5},
     {{8, 5}}},
    {"CornersDoNotConnect",
     {"................", "................", "................", ".......R.R......",
      "........R.......", ".......R.R......", "................", "................",
      "................", "................"},
     {9, 5},
     {{9, 5}}},
    // Column by column the board is one run of cells, so (5, 1) follows
    // (4, 10); without the row guards they would look like neighbours.
    {"TopRowHasNothingAbove",
     {"....R...........", "....B...........", "................", "................",
      "................", "................", "................", "................",
      "................", "...R............"},
     {5, 1},
     {{5, 1}}},
    {"BottomRowHasNothingBelow",
     {"....R...........", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "...RB..........."},
     {4, 10},
     {{4, 10}}},
    {"RightColumnHasNothingToTheRight",
     {"...............Y", "...............Y", "................", "................",
      "................", "................", "................", "................",
      "................", "...............G"},
     {16, 10},
     {{16, 10}}},
    {"LeftColumnHasNothingToTheLeft",
     {"Y...............", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "B..............."},
     {1, 1},
     {{1, 1}}},
    {"CornerCellJoinsAlongBothEdges",
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      "..............GG", "..............BG"},
     {16, 10},
     {{16, 10}, {16, 9}, {15, 9}}},
};

// GoogleTest builds the test's name from this string, so names must be unique within the table and
// keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, GroupCaseTest, ::testing::ValuesIn(kGroupCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SelectGroupTest, AllOneColourFillsTheWholeListAndStops) {
  Board board;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) board(c, r) = kGreen;
  }
  for (const Cell& clicked : {Cell{1, 1}, Cell{16, 10}, Cell{8, 5}}) {
    const Selection s = Select(board, clicked.first, clicked.second);
    EXPECT_EQ(s.count, kCells);
    // This has to stop the test on a mismatch, because front() on an empty vector is undefined.
    ASSERT_EQ(s.joins.size(), static_cast<size_t>(kCells));
    EXPECT_EQ(s.joins.front(), clicked);
    // The set drops repeats, so 160 distinct cells among 160 joins means that each cell joined
    // exactly once.
    const std::set<Cell> distinct(s.joins.begin(), s.joins.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kCells));
    EXPECT_EQ(ListedCells(s), s.joins);
  }
  // From the corner: down, then right, then the next ring.
  const Selection s = Select(board, 1, 1);
  EXPECT_EQ(s.list[2], " 1  2");
  EXPECT_EQ(s.list[3], " 2  1");
  EXPECT_EQ(s.list[4], " 1  3");
  // (2, 2) is below (2, 1) and to the right of (1, 2). It joins through (1, 2), whose turn comes
  // first, and so stands ahead of (3, 1).
  EXPECT_EQ(s.list[5], " 2  2");
  EXPECT_EQ(s.list[6], " 3  1");
  // The opposite corner is 15 + 9 = 24 steps away, farther than any other cell, so it takes the
  // last entry.
  EXPECT_EQ(s.list[160], " 16  10");
}

TEST(SelectGroupTest, ClearsTheEntriesOfTheGroupBefore) {
  Board board;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) board(c, r) = kBlue;
  }
  board(3, 3) = kRed;
  Selection s = Select(board, 1, 1);
  ASSERT_EQ(s.count, kCells - 1);
  // The same list reused for a lone block, twice, as when it is clicked again.
  for (int round = 0; round < 2; ++round) {
    s.joins.clear();
    // Select would start with a new list, so SelectGroup is called directly here. The first group
    // left 159 keys, and ListedCells fails if any of entries 2 to 160 still holds one.
    s.count = SelectGroup(board, s.list, MakeCellKey(3, 3),
                          [&](int c, int r) { s.joins.emplace_back(c, r); });
    EXPECT_EQ(s.count, 1);
    EXPECT_EQ(ListedCells(s), (std::vector<Cell>{{3, 3}}));
    EXPECT_EQ(s.joins, (std::vector<Cell>{{3, 3}}));
  }
}

TEST(SelectGroupTest, KeyOffTheBoardSelectsNothing) {
  const Board board = BoardFromPicture({
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
      "RRRRRRRRRRRRRRRR",
  });
  // Red covers the whole board, so a key that was clamped or wrapped onto it would find a group
  // instead of nothing. The numeric keys step just past each edge: column 0 or 17, row 0 or 11.
  for (std::string_view key : {"", "QUIT", " 0  1", " 17  1", " 1  11", " 1  0", "-1 -1"}) {
    GroupList list;
    // Even a selection that finds nothing has to clear the list, or the earlier group would still
    // appear selected.
    list[1] = "stale";
    int joins = 0;
    EXPECT_EQ(SelectGroup(board, list, key, [&](int, int) { ++joins; }), 0) << key;
    EXPECT_EQ(joins, 0) << key;
    EXPECT_TRUE(list[1].empty()) << key;
  }
}

TEST(SelectGroupTest, WorksWithoutAJoinCallback) {
  const Board board = BoardFromPicture({
      "RR..............",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
  });
  GroupList list;
  // The callback is optional; the group is still counted without one.
  EXPECT_EQ(SelectGroup(board, list, " 1  1", nullptr), 2);
}

TEST(GroupContainsTest, ComparesWholeKeysAcrossAllEntries) {
  GroupList list;
  list[1] = " 1  1";
  list[2] = " 1  10";
  // Behind a gap: the scan does not stop at the first empty entry.
  list[7] = " 12  7";
  list[160] = " 16  10";
  // The false keys are near misses: a trailing space, a single gap in the middle, and " 16  1",
  // which is the beginning of the stored " 16  10".
  const struct {
    std::string_view key;
    bool contained;
  } cases[] = {
      {" 1  1", true},   {" 1  10", true}, {" 12  7", true},  {" 16  10", true},
      {" 1  1 ", false}, {" 1 1", false},  {" 16  1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GroupContains(list, c.key), c.contained) << c.key;
  // Entry 0 is not part of the list.
  GroupList only_zero;
  only_zero[0] = " 5  5";
  EXPECT_FALSE(GroupContains(only_zero, " 5  5"));
}

}  // namespace
}  // namespace board
