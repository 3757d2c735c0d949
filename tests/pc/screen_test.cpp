/*
 * Draws on fresh Screen objects and checks two results: the pixels left behind, and the span of
 * columns reported as changed in each row. The pixel tests count or sample colours after points,
 * lines, boxes and block transfers, including those that cross an edge or must be refused. The
 * change tests first take and drop the changes a new screen starts with, then draw, then compare
 * all the rows with the expected spans. Blocks are built by hand, so that their headers can also
 * be made wrong.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "pc/fatal_error.h"
#include "pc/screen.h"

namespace pc {
namespace {

int CountColour(const Screen& screen, int colour) {
  int n = 0;
  for (uint8_t p : screen.pixels()) n += p == colour;
  return n;
}

// Builds a block of one colour: a four-byte header, then one byte per pixel. The first word is the
// width in bits, low byte first, so 20 pixels give 160 (0xA0, 0x00) and 40 would give 320 (0x40,
// 0x01). The height's high byte is fixed at 0, so heights must stay below 256.
BlockStore SolidBlock(int width, int height, uint8_t colour) {
  BlockStore block(4 + width * height, colour);
  block[0] = static_cast<uint8_t>((width * 8) & 0xFF);
  block[1] = static_cast<uint8_t>((width * 8) >> 8);
  block[2] = static_cast<uint8_t>(height);
  block[3] = 0;
  return block;
}

// Passes only if the action throws a FatalError with the illegal function call code. Returning
// normally is a failure, and an exception of another type is not caught here.
void ExpectIllegal(auto&& action) {
  try {
    action();
    ADD_FAILURE() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), ErrorCode::kIllegalFunctionCall);
  }
}

TEST(Screen, PlotTakesTheLowEightBitsAndIgnoresPointsOffTheScreen) {
  Screen screen;
  screen.Plot(3, 4, 256 + 7);
  // For Plot, -1 is just its low byte, 255; Line treats the same value as the foreground colour,
  // 15.
  screen.Plot(5, 4, -1);
  // One step beyond each edge: valid columns are 0 to 319 and valid rows 0 to 199.
  for (auto [x, y] : {std::pair{-1, 0}, {320, 0}, {0, -1}, {0, 200}}) screen.Plot(x, y, 9);
  EXPECT_EQ(screen.At(3, 4), 7);
  EXPECT_EQ(screen.At(5, 4), 255);
  EXPECT_EQ(CountColour(screen, 9), 0);
}

struct BoxCase {
  const char* name;
  int x1, y1, x2, y2;
  LineKind kind;
  // Counts distinct pixels, so shared corners count once. The 10 by 5 outline has two rows of 10
  // and two sides of 3 between them, 26 in all. The one half off keeps 5 pixels of its top, 5 of
  // its bottom and 10 of its left side, less 2 shared corners, 18; its right side at column 324 is
  // dropped, not moved to the edge.
  int pixels;  // how many pixels of colour 9 end up on the screen
};

TEST(Screen, LinesAndBoxesAreClippedAndTakeTheirCornersInAnyOrder) {
  const BoxCase cases[] = {
      {"filled box wholly on", 10, 20, 19, 24, LineKind::kFilledBox, 10 * 5},
      {"filled box, corners swapped", 19, 24, 10, 20, LineKind::kFilledBox, 10 * 5},
      {"filled box partly off the right and bottom", 310, 190, 329, 209, LineKind::kFilledBox,
       10 * 10},
      {"filled box partly off the left and top", -5, -5, 4, 4, LineKind::kFilledBox, 5 * 5},
      {"filled box wholly off", 400, 10, 420, 20, LineKind::kFilledBox, 0},
      {"outline", 0, 0, 9, 4, LineKind::kBox, 2 * 10 + 2 * 3},
      {"outline one pixel high", 5, 5, 9, 5, LineKind::kBox, 5},
      {"outline half off", 315, 10, 324, 19, LineKind::kBox, 5 + 5 + 10 - 2},
      {"diagonal line", 0, 0, 9, 9, LineKind::kLine, 10},
      {"line leaving the screen", 310, 0, 329, 0, LineKind::kLine, 10},
      {"single point", 7, 7, 7, 7, LineKind::kLine, 1},
  };
  for (const BoxCase& c : cases) {
    Screen screen;
    screen.Line(c.x1, c.y1, c.x2, c.y2, 9, c.kind);
    EXPECT_EQ(CountColour(screen, 9), c.pixels) << c.name;
  }
}

TEST(Screen, ColourMinusOneIsTheForegroundAndOthersTakeTheirLowByte) {
  Screen screen;
  screen.Line(0, 0, 0, 0, -1, LineKind::kLine);
  screen.Line(1, 0, 1, 0, 0x1FF, LineKind::kFilledBox);
  EXPECT_EQ(screen.At(0, 0), 15);
  EXPECT_EQ(screen.At(1, 0), 0xFF);
}

TEST(Screen, BlockCopyMustLieWhollyOnTheScreen) {
  // At 20 by 17 the last position that fits is column 300 (300 + 20 = 320) and row 183 (183 + 17 =
  // 200); one further in either direction is refused.
  const BlockStore wide = SolidBlock(20, 17, 4);
  struct {
    int x, y;
    bool fits;
  } cases[] = {{300, 0, true},  {301, 0, false}, {0, 183, true},
               {0, 184, false}, {-1, 0, false},  {0, -1, false}};
  for (const auto& c : cases) {
    Screen screen;
    if (c.fits) {
      screen.Copy(c.x, c.y, wide, CopyAction::kCopy);
      EXPECT_EQ(CountColour(screen, 4), 20 * 17) << c.x << "," << c.y;
    } else {
      ExpectIllegal([&] { screen.Copy(c.x, c.y, wide, CopyAction::kCopy); });
      // A refused copy must leave the screen untouched, so the bounds have to be checked before
      // the first pixel is written, with no clipping as for lines.
      EXPECT_EQ(CountColour(screen, 4), 0) << "nothing drawn at " << c.x << "," << c.y;
    }
  }
  Screen screen;
  ExpectIllegal([&] { screen.Copy(0, 0, SolidBlock(0, 5, 1), CopyAction::kCopy); });
  ExpectIllegal([&] { screen.Copy(0, 0, SolidBlock(5, 0, 1), CopyAction::kCopy); });
  // A block whose header claims more pixels than its store holds.
  BlockStore short_block = SolidBlock(4, 4, 1);
  // The header still says 4 by 4, 16 pixels, but only 15 bytes follow it.
  short_block.resize(4 + 15);
  ExpectIllegal([&] { screen.Copy(0, 0, short_block, CopyAction::kCopy); });
}

TEST(Screen, CopyReplacesPixelsAndExclusiveOrTwiceRestores) {
  Screen screen;
  screen.Line(0, 0, 319, 199, 0x35, LineKind::kFilledBox);
  BlockStore block = SolidBlock(3, 2, 0);
  // Index 4 is the first byte after the header, the block's top left pixel, which lands on (10,
  // 10).
  block[4] = 0x0F;  // one pixel of colour 15, the rest colour 0
  const Screen::Pixels before = screen.pixels();
  screen.Copy(10, 10, block, CopyAction::kXor);
  EXPECT_EQ(screen.At(10, 10), 0x35 ^ 0x0F);
  EXPECT_EQ(screen.At(11, 10), 0x35) << "colour 0 leaves the screen as it is";
  screen.Copy(10, 10, block, CopyAction::kXor);
  EXPECT_EQ(screen.pixels(), before);
  screen.Copy(10, 10, block, CopyAction::kCopy);
  EXPECT_EQ(screen.At(10, 10), 0x0F);
  EXPECT_EQ(screen.At(11, 10), 0) << "a plain copy writes colour 0 too";
}

TEST(Screen, GrabWritesAnImageBlockAndChecksTheRoom) {
  Screen screen;
  for (int x = 0; x < 9; ++x) screen.Plot(x + 30, 5, x + 1);
  BlockStore store = MakeBlockStore(11);  // 22 bytes: room for 9 x 1 with its header
  screen.Grab(38, 5, 30, 5, store);       // corners in any order
  EXPECT_EQ(ReadWord(store, 0), 9 * 8);
  EXPECT_EQ(ReadWord(store, 2), 1);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(store[4 + x], x + 1);
  Screen copy;
  copy.Copy(100, 50, store, CopyAction::kCopy);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(copy.At(100 + x, 50), x + 1);

  // Nine pixels and the header need 13 bytes; this store has 12, one too few.
  BlockStore small(4 + 9 - 1);
  ExpectIllegal([&] { screen.Grab(30, 5, 38, 5, small); });
  // Column 320 is just off the screen. The six pixels would need only 10 bytes and the store has
  // 22, so the refusal comes from the edge and not from the room.
  ExpectIllegal([&] { screen.Grab(315, 0, 320, 0, store); });
}

// The screen's changes after `draw`, taken from a screen whose changes had
// just been taken.
ScreenChanges ChangesOf(const std::function<void(Screen&)>& draw) {
  Screen screen;
  // A new screen reports itself as wholly changed; without this call that would hide what draw
  // marks.
  screen.TakeChanges();
  draw(screen);
  return screen.TakeChanges();
}

// Every row except `rows` (row, span) was left alone.
void ExpectSpans(const ScreenChanges& changes, const std::vector<std::pair<int, RowSpan>>& rows) {
  // Rows not listed keep the default RowSpan, which is what an untouched row must report. If a row
  // is listed twice, the later span replaces the earlier one.
  std::array<RowSpan, kScreenHeight> want{};
  for (auto [y, span] : rows) want[static_cast<size_t>(y)] = span;
  for (int y = 0; y < kScreenHeight; ++y) {
    const RowSpan& got = changes.rows[static_cast<size_t>(y)];
    const RowSpan& expected = want[static_cast<size_t>(y)];
    EXPECT_EQ(got, expected) << "row " << y << ": " << got.first << ".." << got.last << ", want "
                             << expected.first << ".." << expected.last;
  }
  EXPECT_EQ(changes.any, !rows.empty());
}

// A window redraws only each row's span, so two writes to one row must
// leave a span covering both, in whichever order they came.
TEST(ScreenChanges, TwoWritesToARowWidenItsSpanToCoverBoth) {
  const struct {
    const char* name;
    RowSpan first_write, second_write, want;
  } cases[] = {
      {"disjoint, left then right", {10, 20}, {100, 120}, {10, 120}},
      {"disjoint, right then left", {100, 120}, {10, 20}, {10, 120}},
      {"overlapping, the second further right", {10, 50}, {40, 80}, {10, 80}},
      {"overlapping, the second further left", {40, 80}, {10, 50}, {10, 80}},
      {"the second inside the first", {10, 80}, {30, 40}, {10, 80}},
      {"the second around the first", {30, 40}, {10, 80}, {10, 80}},
      {"adjacent, left then right", {10, 19}, {20, 29}, {10, 29}},
      {"adjacent, right then left", {20, 29}, {10, 19}, {10, 29}},
      {"the same pixel twice", {7, 7}, {7, 7}, {7, 7}},
      {"the row's two end pixels", {0, 0}, {319, 319}, {0, 319}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSpans(ChangesOf([&](Screen& screen) {
                  for (const RowSpan& write : {c.first_write, c.second_write}) {
                    // A filled box one row high covers exactly the columns from first to last,
                    // both included.
                    screen.Line(write.first, 50, write.last, 50, 9, LineKind::kFilledBox);
                  }
                }),
                {{50, c.want}});
  }
}

// Each drawing operation, in the rows it wrote: those that write pixel by
// pixel widen the span one pixel at a time.
TEST(ScreenChanges, EachOperationMarksTheColumnsItWroteInEachRow) {
  // Three columns by two rows: copied to (100, 30) it covers columns 100 to 102 of rows 30 and 31.
  // The point at column 200 is in row 31, so only that row's span grows, to 100 to 200. A span
  // also takes in columns that were not written, as in the middle row of the box outline, where
  // just columns 20 and 25 are drawn.
  const BlockStore block = SolidBlock(3, 2, 4);
  const struct {
    const char* name;
    std::function<void(Screen&)> draw;
    std::vector<std::pair<int, RowSpan>> rows;
  } cases[] = {
      {"nothing", [](Screen&) {}, {}},
      {"a point off the screen", [](Screen& s) { s.Plot(320, 5, 1); }, {}},
      {"two points", [](Screen& s) { s.Plot(300, 5, 1), s.Plot(3, 5, 1); }, {{5, {3, 300}}}},
      {"a line along a row, right to left",
       [](Screen& s) { s.Line(40, 6, 30, 6, 1, LineKind::kLine); },
       {{6, {30, 40}}}},
      {"a diagonal line",
       [](Screen& s) { s.Line(10, 7, 12, 9, 1, LineKind::kLine); },
       {{7, {10, 10}}, {8, {11, 11}}, {9, {12, 12}}}},
      {"a box outline",
       [](Screen& s) { s.Line(20, 10, 25, 12, 1, LineKind::kBox); },
       {{10, {20, 25}}, {11, {20, 25}}, {12, {20, 25}}}},
      {"a filled box clipped at the right",
       [](Screen& s) { s.Line(310, 198, 400, 250, 1, LineKind::kFilledBox); },
       {{198, {310, 319}}, {199, {310, 319}}}},
      {"a block copied beside a point",
       [&](Screen& s) { s.Plot(200, 31, 1), s.Copy(100, 30, block, CopyAction::kOr); },
       {{30, {100, 102}}, {31, {100, 200}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSpans(ChangesOf(c.draw), c.rows);
  }
}

TEST(ScreenChanges, TakingThemStartsAfresh) {
  Screen screen;
  EXPECT_TRUE(screen.changed()) << "a new screen is all to be shown";
  screen.TakeChanges();
  EXPECT_FALSE(screen.changed());
  screen.Plot(1, 2, 3);
  EXPECT_TRUE(screen.changed());
  screen.TakeChanges();
  // The call before this one already took the plotted point, so a second take with no drawing
  // between them must find nothing.
  ExpectSpans(screen.TakeChanges(), {});
  // The caller gets direct access to the pixels, so the screen cannot tell which ones are written:
  // changing a single pixel still marks every row from column 0 to 319.
  screen.WritablePixels()[0] = 1;
  const ScreenChanges all = screen.TakeChanges();
  for (const RowSpan& row : all.rows) ASSERT_EQ(row, (RowSpan{0, kScreenWidth - 1}));
}

}  // namespace
}  // namespace pc
