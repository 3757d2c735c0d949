/*
 * Checks what follows a click on a group: RemoveGroup counts the listed cells, empties them and
 * updates the score, DropBlocks lets the blocks above fall, ShiftColumns closes empty columns by
 * sliding blocks to the right, and FindMoves tells whether two equal neighbours remain.
 * SettleBoard does the drop and the shift in one call. The steps share nothing but the board,
 * which each of them changes in place, except for FindMoves, which only answers "yes" or "no".
 * Boards are written as pictures of ten rows, so that each test shows its state before and after.
 */
#include "board/removal.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "board/cell_key.h"
#include "board/group.h"
#include "tests/support/board_picture.h"

namespace board {
namespace {

using test_support::BoardFromPicture;
using test_support::HasPicture;
using test_support::Picture;

const Picture kEmptyPicture = {
    "................", "................", "................", "................",
    "................", "................", "................", "................",
    "................", "................",
};

// Selects the group of (column, row) and removes it, as one click does.
void Click(Board& board, MoveScore& score, int column, int row) {
  // Each click starts with a new list, because RemoveGroup counts whatever the list holds. The
  // selection has to come first, and nothing falls or slides afterwards until the board is settled
  // separately.
  GroupList list;
  SelectGroup(board, list, MakeCellKey(column, row), nullptr);
  RemoveGroup(board, list, score);
}

TEST(RemoveGroupTest, GroupsOfTwoThenThreeScore1000Then2250) {
  Board board = BoardFromPicture({
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "..Y.............",
      "..Y.......G.....",
      "RRBG.....BGG....",
  });
  MoveScore score;
  Click(board, score, 1, 10);
  EXPECT_EQ(score.last_group_size, 2);
  // The gain is the size squared times 250, so two blocks give 2 * 2 * 250 = 1000.
  EXPECT_EQ(score.last_gain, 1000);
  EXPECT_EQ(score.score, 1000);
  EXPECT_TRUE(HasPicture(board, {
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "..Y.............",
                                    "..Y.......G.....",
                                    "..BG.....BGG....",
                                }));
  // The green group is (11, 10), the block above it and the one to its right; the green at (4, 10)
  // is not connected and stays. Columns 1 and 2 are empty by now, but removal alone moves nothing,
  // so the coordinates of the first picture still hold.
  Click(board, score, 11, 10);
  EXPECT_EQ(score.last_group_size, 3);
  EXPECT_EQ(score.last_gain, 2250);
  // last_gain is replaced by each scoring click, while score adds up: 1000 + 2250 = 3250.
  EXPECT_EQ(score.score, 3250);
  EXPECT_TRUE(HasPicture(board, {
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "..Y.............",
                                    "..Y.............",
                                    "..BG.....B......",
                                }));
}

TEST(RemoveGroupTest, LoneBlockChangesOnlyTheGroupSize) {
  const Picture picture = {
      "................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "RRBG............",
  };
  Board board = BoardFromPicture(picture);
  // Starting from an earlier move's values shows what a lone block leaves alone. It is counted as
  // a group of one, but it is not removed, adds no 250 points and does not reset last_gain, which
  // still describes the last move that scored.
  MoveScore score{.score = 5000, .last_gain = 1000, .last_group_size = 2};
  Click(board, score, 3, 10);
  EXPECT_EQ(score.last_group_size, 1);
  EXPECT_EQ(score.last_gain, 1000);
  EXPECT_EQ(score.score, 5000);
  EXPECT_TRUE(HasPicture(board, picture));
}

// Lists of the first n cells in column order, whatever their colours.
TEST(RemoveGroupTest, GainIsTheSquareOfTheSizeTimes250) {
  // The sizes run from the smallest group that scores up to the full board, where 160 * 160 * 250
  // = 6400000.
  const struct {
    int size;
    double gain;
  } cases[] = {
      {2, 1000}, {3, 2250}, {4, 4000}, {5, 6250}, {10, 25000}, {20, 100000}, {160, 6400000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "group of " << c.size);
    Board board;
    GroupList list;
    for (int i = 0; i < kCells; ++i) {
      // Turns a running index into a cell, going down each column in turn: 0 is (1, 1), 9 is (1,
      // 10), 10 is (2, 1) and 159 is (16, 10).
      const int column = i / kRows + 1;
      const int row = i % kRows + 1;
      board(column, row) = kBlue;
      // List entries count from 1, hence i + 1. The cells past c.size are coloured but not listed,
      // and they must survive.
      if (i < c.size) list[i + 1] = MakeCellKey(column, row);
    }
    // A score that is not zero at the start shows that the gain is added to it and does not
    // replace it.
    MoveScore score{.score = 250, .last_gain = 0, .last_group_size = 0};
    RemoveGroup(board, list, score);
    EXPECT_EQ(score.last_group_size, c.size);
    EXPECT_EQ(score.last_gain, c.gain);
    EXPECT_EQ(score.score, 250 + c.gain);
    for (int i = 0; i < kCells; ++i) {
      const int column = i / kRows + 1;
      const int row = i % kRows + 1;
      EXPECT_EQ(board(column, row), i < c.size ? kEmpty : kBlue) << MakeCellKey(column, row);
    }
  }
}

// The count takes every non-empty entry of 1..160; a key that names no cell
// is counted but writes nothing.
TEST(RemoveGroupTest, CountsEveryFilledEntryAndWritesOnlyOnTheBoard) {
  Board board = BoardFromPicture({
      "R...............",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "...............R",
  });
  // Entries 1, 5 and 160 are filled, with gaps between them, so the count is 3 and the gain 3 * 3
  // * 250 = 2250, although only (1, 1) is a cell that can be emptied. The block at (16, 10) is
  // named by entry 0 alone and therefore stays.
  GroupList list;
  list[0] = " 16  10";  // entry 0 is not part of the list
  list[1] = " 1  1";
  list[5] = " 17  3";
  list[160] = "junk";
  MoveScore score;
  RemoveGroup(board, list, score);
  EXPECT_EQ(score.last_group_size, 3);
  EXPECT_EQ(score.last_gain, 2250);
  EXPECT_TRUE(HasPicture(board, {
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "...............R",
                                }));
}

TEST(RemoveGroupTest, EmptyListScoresNothing) {
  Board board = BoardFromPicture(kEmptyPicture);
  // With nothing listed only the group size changes, to 0. The score and the last gain must keep
  // these values.
  MoveScore score{.score = 3250, .last_gain = 2250, .last_group_size = 3};
  RemoveGroup(board, GroupList{}, score);
  EXPECT_EQ(score.last_group_size, 0);
  EXPECT_EQ(score.last_gain, 2250);
  EXPECT_EQ(score.score, 3250);
}

// Column 1 reads G, G, G, R, B from the top with gaps between, and ends as the same five in rows 6
// to 10, so blocks never overtake each other. Column 12 is full and must not change. The empty
// columns between the others stay where they are, because dropping works within a column and
// closing them is left to ShiftColumns.
TEST(DropBlocksTest, BlocksFallIntoTheGapsInTheirOrder) {
  Board board = BoardFromPicture({
      "G..........Y...R",
      ".R.R.......Y....",
      "G..........Y...B",
      ".B.........Y....",
      "G.........YY...G",
      "..GB.......Y....",
      "..YR.......Y...Y",
      "RG.........Y....",
      "..GB.......Y...R",
      "B..B......BY....",
  });
  DropBlocks(board);
  EXPECT_TRUE(HasPicture(board, {
                                    "...........Y....",
                                    "...........Y....",
                                    "...........Y....",
                                    "...........Y....",
                                    "...........Y....",
                                    "G..R.......Y...R",
                                    "G..B.......Y...B",
                                    "GRGR.......Y...G",
                                    "RBYB......YY...Y",
                                    "BGGB......BY...R",
                                }));
}

// The longest possible fall, nine rows from row 1 to row 10, in the first and the last column of
// the board.
TEST(DropBlocksTest, TopBlockFallsAllTheWay) {
  Board board = BoardFromPicture({
      "Y..............R",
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
  DropBlocks(board);
  EXPECT_TRUE(HasPicture(board, {
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "Y..............R",
                                }));
}

// One board before and after ShiftColumns. Blocks change their column but keep their row.
struct ShiftCase {
  const char* name;
  Picture before;
  Picture after;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const ShiftCase& c, std::ostream* os) {
  *os << c.name;
}

class ShiftColumnsTest : public ::testing::TestWithParam<ShiftCase> {};

// Compares the whole picture, so a column that was copied to its new place but not emptied at the
// old one would show up as well.
TEST_P(ShiftColumnsTest, EmptyColumnsTakeTheColumnsOnTheirLeft) {
  Board board = BoardFromPicture(GetParam().before);
  ShiftColumns(board);
  EXPECT_TRUE(HasPicture(board, GetParam().after));
}

// The cases cover one gap, two gaps side by side and several scattered ones. With columns 5 and 6
// empty, columns 1 to 4 each move two places and end in 3 to 6. Column 1 has nothing on its left
// to take, so emptying it changes nothing. A lone column 1 has to pass fifteen empty columns in a
// single call. In the scattered case the ten filled columns end in 7 to 16, still in their old
// order. The empty board shows that the search for a column to move comes to an end.
const ShiftCase kShiftCases[] = {
    {"Column8Emptied",
     {"................", "................", "................", "................",
      "................", "................", "...Y............", "..GY..B.........",
      ".BGYRGR.....YGBR", "RBGYBYG.YGBRYGBR"},
     {"................", "................", "................", "................",
      "................", "................", "....Y...........", "...GY..B........",
      "..BGYRGR....YGBR", ".RBGYBYGYGBRYGBR"}},
    {"Column1EmptiedMovesNothing",
     {"................", "................", "................", "................",
      "................", "................", "...Y............", "..GY..B.........",
      ".BGYRGRR....YGBR", ".BGYBYGYYGBRYGBR"},
     {"................", "................", "................", "................",
      "................", "................", "...Y............", "..GY..B.........",
      ".BGYRGRR....YGBR", ".BGYBYGYYGBRYGBR"}},
    {"Columns5And6Emptied",
     {"................", "................", "................", "................",
      "................", "................", "..G............Y", "..G...B........B",
      "RBRY..R....YGBRG", "GYRB..GYGBRYGBRR"},
     {"................", "................", "................", "................",
      "................", "................", "....G..........Y", "....G.B........B",
      "..RBRYR....YGBRG", "..GYRBGYGBRYGBRR"}},
    {"LoneColumn1TravelsTo16",
     {"R...............", "G...............", "B...............", "Y...............",
      "R...............", "G...............", "B...............", "Y...............",
      "R...............", "G..............."},
     {"...............R", "...............G", "...............B", "...............Y",
      "...............R", "...............G", "...............B", "...............Y",
      "...............R", "...............G"}},
    {"ScatteredEmptyColumns",
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      "....B...RG.....R", ".R..BGY.RYB..YGB"},
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      ".......B..RG...R", "......RBGYRYBYGB"}},
    {"EmptyBoardStaysEmpty",
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "................"},
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "................"}},
};

// The lambda turns the case's name into the test's suffix, so a failure names the board layout and
// not just an index.
INSTANTIATE_TEST_SUITE_P(Cases, ShiftColumnsTest, ::testing::ValuesIn(kShiftCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Both steps show in column 1: its four blocks R, B, G, Y drop to rows 7 to 10, and then the
// column moves to 9, because eight columns hold blocks and they take the places 9 to 16. Dropping
// never empties a column or fills an empty one, so the shift finds the same columns empty as
// before the drop.
TEST(SettleBoardTest, DropsThenSlidesRight) {
  Board board = BoardFromPicture({
      "R.....G.........",
      "......G.........",
      "B.....Y.........",
      ".......Y........",
      "G...............",
      "..........B....R",
      "..............G.",
      "......R.....B...",
      "Y..............Y",
      "..B.......G....Y",
  });
  SettleBoard(board);
  EXPECT_TRUE(HasPicture(board, {
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "........R.G.....",
                                    "........B.G....R",
                                    "........G.Y.B..Y",
                                    "........YBRYGBGY",
                                }));
}

TEST(SettleBoardTest, RemovingTheLastBlocksLeavesAnEmptyBoardWithoutMoves) {
  Board board = BoardFromPicture({
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "...YY...........",
  });
  MoveScore score;
  // Clicking the right block of the pair takes the left one too, so the board is empty before it
  // is settled. Settling then has nothing to move, and FindMoves must not take the empty cells for
  // matches.
  Click(board, score, 5, 10);
  SettleBoard(board);
  EXPECT_EQ(score.score, 1000);
  EXPECT_TRUE(HasPicture(board, kEmptyPicture));
  EXPECT_EQ(FindMoves(board), "no");
}

struct MovesCase {
  const char* name;
  Picture picture;
  // The exact answer expected from FindMoves, "yes" when at least one pair of equal blocks touches
  // along an edge and "no" otherwise.
  std::string_view moves_left;
};

// Names the row in test listings instead of dumping its bytes.
void PrintTo(const MovesCase& c, std::ostream* os) {
  *os << c.name;
}

class FindMovesTest : public ::testing::TestWithParam<MovesCase> {};

TEST_P(FindMovesTest, AnswersWhetherTwoNeighboursMatch) {
  EXPECT_EQ(FindMoves(BoardFromPicture(GetParam().picture)), GetParam().moves_left);
}

// The first two boards are checkerboards with a single pair at opposite ends: one side by side at
// (15, 10) and (16, 10), the other one above the other at (1, 1) and (1, 2). A search that skips
// an edge or looks in one direction only would miss one of them. The full checkerboard has equal
// colours on every diagonal, which must not count. The nearly empty boards make sure that two
// empty cells next to each other are not taken for a pair.
const MovesCase kMovesCases[] = {
    {"OnlyPairAtTheBottomRight",
     {"RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR", "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR",
      "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR", "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR",
      "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRGG"},
     "yes"},
    {"OnlyPairAtTheTopLeftDownwards",
     {"GBRBRBRBRBRBRBRB", "GRBRBRBRBRBRBRBR", "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR",
      "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR", "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR",
      "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR"},
     "yes"},
    {"FullCheckerboardTouchesOnlyAtCorners",
     {"RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR", "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR",
      "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR", "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR",
      "RBRBRBRBRBRBRBRB", "BRBRBRBRBRBRBRBR"},
     "no"},
    {"SparseCornerContacts",
     {"................", "................", "................", "................",
      "................", "................", "........G.......", ".......G.G......",
      "..............Y.", "Y..............Y"},
     "no"},
    // (4, 10) and (5, 1) follow each other column by column, but do not touch.
    {"ColumnEndsAreNotNeighbours",
     {"....R...........", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "...R............"},
     "no"},
    {"EmptyCellsDoNotMatch",
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "...............R"},
     "no"},
    {"EmptyBoard",
     {"................", "................", "................", "................",
      "................", "................", "................", "................",
      "................", "................"},
     "no"},
};

// ValuesIn copies the table's rows into the suite, and each row runs as a test of its own, so one
// failing board does not hide the others.
INSTANTIATE_TEST_SUITE_P(Cases, FindMovesTest, ::testing::ValuesIn(kMovesCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace board
