/*
 * Checks the recolouring of a board in play: RerollBlocks asks a caller's function for one colour
 * per block, writes it into the cell and then reports the cell through an optional callback. Empty
 * cells are passed over. The tests supply counted, predictable colours in place of random ones,
 * which shows how many rolls are made and in what order the cells take them.
 */
#include "board/mixup.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/support/board_picture.h"

namespace board {
namespace {

using test_support::BoardFromPicture;
using test_support::HasPicture;

TEST(RerollBlocksTest, NewColoursGoToTheBlocksInColumnOrderOnly) {
  Board board = BoardFromPicture({
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "................",
      "R...............",
      "R..............G",
      "BY.............G",
  });
  // Colours handed out in turn: yellow, green, red, blue, ...
  const CellColour sequence[] = {kYellow, kGreen, kRed, kBlue};
  // The roll function increases this before the cell is reported, so the callback finds the colour
  // just given at rolls - 1.
  size_t rolls = 0;
  std::vector<std::pair<int, int>> drawn;
  RerollBlocks(
      board, [&] { return sequence[rolls++ % 4]; },
      [&](int c, int r) {
        // Each cell is reported after it took its new colour.
        EXPECT_EQ(board(c, r), sequence[(rolls - 1) % 4]);
        drawn.emplace_back(c, r);
      });
  // Six blocks use the four colours and then the first two again, so (16, 9) turns yellow and (16,
  // 10) green.
  EXPECT_EQ(rolls, 6u);
  EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{
                       {1, 8}, {1, 9}, {1, 10}, {2, 10}, {16, 9}, {16, 10}}));
  EXPECT_TRUE(HasPicture(board, {
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "................",
                                    "Y...............",
                                    "G..............Y",
                                    "RB.............G",
                                }));
}

TEST(RerollBlocksTest, KeepsThePatternOfEmptyCells) {
  const test_support::Picture picture = {
      "........R.......", ".......RG.......", "......BGY.......", ".....GYRB..R....",
      "....BRGYB.GR....", "...YRBGYBRGY....", "..GBRYGBRGYB..G.", ".RGBYRBGYRBG.YRB",
      "RBGYRBGYRBGYRBGY", "YRBGYRBGYRBGYRBG",
  };
  Board board = BoardFromPicture(picture);
  const Board before = board;
  // The roll function cycles through the values 1 to 4, and no callback is passed.
  int rolls = 0;
  RerollBlocks(
      board, [&] { return static_cast<CellColour>(rolls++ % 4 + 1); }, nullptr);
  int blocks = 0;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      // Only emptiness is compared, since a block may well be given the colour it had before.
      EXPECT_EQ(board(c, r) == kEmpty, before(c, r) == kEmpty) << "cell " << c << ", " << r;
      if (before(c, r) != kEmpty) ++blocks;
    }
  }
  // Equal numbers mean that no roll was spent on an empty cell.
  EXPECT_EQ(rolls, blocks);
}

TEST(RerollBlocksTest, EmptyBoardRollsNothing) {
  Board board;
  // Both functions add to this one counter, so zero shows that neither was called.
  int calls = 0;
  RerollBlocks(
      board,
      [&] {
        ++calls;
        return kRed;
      },
      [&](int, int) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(board, Board{});
}

}  // namespace
}  // namespace board
