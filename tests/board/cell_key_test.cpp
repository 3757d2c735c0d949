/*
 * Checks the text keys that stand for board cells: how they are made from a column and a row, how
 * they are parsed back, and how the number reader underneath treats odd text. Tables give fixed
 * examples, and a sweep over the whole board shows that making and parsing undo each other.
 */
#include "board/cell_key.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board/board.h"

namespace board {
namespace {

struct KeyCase {
  int column;
  int row;
  std::string_view key;
};

// Each number is led by a sign position, blank when not negative, and a space parts the two:
// column 9 and row 10 give " 9", " " and " 10".
TEST(CellKeyTest, KeysOfTheExampleCells) {
  const KeyCase cases[] = {
      {1, 1, " 1  1"}, {9, 10, " 9  10"}, {10, 1, " 10  1"}, {12, 7, " 12  7"}, {16, 10, " 16  10"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "cell (" << c.column << ", " << c.row << ")");
    EXPECT_EQ(MakeCellKey(c.column, c.row), c.key);
    const CellPos pos = ParseCellKey(c.key);
    EXPECT_EQ(pos.column, c.column);
    EXPECT_EQ(pos.row, c.row);
  }
}

TEST(CellKeyTest, EveryCellRoundTripsAndHasItsOwnKey) {
  std::set<std::string> keys;
  for (int c = 1; c <= kColumns; ++c) {
    for (int r = 1; r <= kRows; ++r) {
      const std::string key = MakeCellKey(c, r);
      SCOPED_TRACE("key \"" + key + "\"");
      // The shortest key is " 1  1" with 5 characters, the longest " 16  10" with 7.
      ASSERT_GE(key.size(), 5u);
      ASSERT_LE(key.size(), 7u);
      const CellPos pos = ParseCellKey(key);
      EXPECT_EQ(pos.column, c);
      EXPECT_EQ(pos.row, r);
      keys.insert(key);
    }
  }
  // A set drops repeats, so the full count proves that no two cells share a key.
  EXPECT_EQ(keys.size(), static_cast<size_t>(kCells));
}

TEST(CellKeyTest, NegativeNumbersTakeTheSignPosition) {
  EXPECT_EQ(MakeCellKey(-3, 0), "-3  0");
  EXPECT_EQ(MakeCellKey(0, -12), " 0 -12");
}

struct ValueCase {
  std::string_view text;
  int16_t value;
};

// Spaces are skipped even between digits, and reading stops at the first character that does not
// fit. Halves go to the even neighbour, 2.5 to 2 but 3.5 to 4, and values beyond 16 bits stop at
// the limit, so 99999 gives 32767. E and d both start an exponent.
TEST(CellKeyTest, NumericValueReadsLikeVal) {
  const ValueCase cases[] = {
      {"", 0},          {"   ", 0},       {" 16", 16},       {"1 6", 16},  {"  10", 10},
      {"-5", -5},       {"+7", 7},        {" - 4", -4},      {"12x4", 12}, {"x12", 0},
      {"2.5", 2},       {"3.5", 4},       {"2.51", 3},       {"-2.5", -2}, {".7", 1},
      {"1E2", 100},     {"1d1", 10},      {"5E-1", 0},       {"15E-1", 2}, {"99999", 32767},
      {"-9999", -9999}, {"1E999", 32767}, {"-1E99", -32768}, {"0E999", 0}, {"--1", 0},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(NumericValue(c.text), c.value) << "text \"" << c.text << "\"";
  }
}

// " 1234567" splits into " 12" and "34567", and the second part is capped at 32767. In "16
// 1234599" the last two digits fall beyond the five and are ignored. A missing part reads as 0.
TEST(CellKeyTest, ParseTakesThreeCharactersThenAtMostFive) {
  const struct {
    std::string_view key;
    int column;
    int row;
  } cases[] = {
      {"", 0, 0},
      {" 1", 1, 0},
      {" 12", 12, 0},
      {" 12 ", 12, 0},
      {" 1234567", 12, 32767},
      {"16 1234599", 16, 12345},
      {" 5  5 garbage", 5, 5},
      {std::string_view("\0\0\0\0", 4), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "key \"" << c.key << "\"");
    const CellPos pos = ParseCellKey(c.key);
    EXPECT_EQ(pos.column, c.column);
    EXPECT_EQ(pos.row, c.row);
  }
}

// The parse is handed a view into a larger text and must stop at its end.
TEST(CellKeyTest, ParseStaysInsideTheView) {
  // The view ends after " 9  10". Reading on into the text would take " 1099" as the row and give
  // 1099.
  const std::string text = " 9  10999";
  const CellPos pos = ParseCellKey(std::string_view(text).substr(0, 6));
  EXPECT_EQ(pos.column, 9);
  EXPECT_EQ(pos.row, 10);
}

}  // namespace
}  // namespace board
