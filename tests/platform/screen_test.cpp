/*
 * Checks drawing on a screen of 320 by 200 byte-sized pixels: points, lines, boxes, and blocks
 * copied to it or grabbed from it. Many cases draw one colour on a fresh Screen and count it over
 * the whole pixel array, which catches stray pixels as well as missing ones. Blocks are byte
 * stores with a four-byte header; SolidBlock builds them by hand, Grab writes them and Copy reads
 * them. Calls that break a rule must throw a FatalError.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fatal_error.h"
#include "platform/screen.h"

namespace platform {
namespace {

// The count means something only if the colour was not on the screen before the drawing. Each
// match adds one, as the comparison yields 0 or 1.
int CountColour(const Screen& screen, int colour) {
  int n = 0;
  for (uint8_t p : screen.pixels()) n += p == colour;
  return n;
}

// The header is two words, low byte first: the width in bits, then the height in rows. A width of
// 20 gives 160, stored as A0 00; a width of 40 would give 320, stored as 40 01. The height goes
// into one byte, so it must stay below 256.
BlockStore SolidBlock(int width, int height, uint8_t colour) {
  BlockStore block(4 + width * height, colour);
  block[0] = static_cast<uint8_t>((width * 8) & 0xFF);
  block[1] = static_cast<uint8_t>((width * 8) >> 8);
  block[2] = static_cast<uint8_t>(height);
  block[3] = 0;
  return block;
}

// An action that returns normally is recorded as a failure. An exception of another type is not
// caught here and leaves the helper.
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
  screen.Plot(5, 4, -1);
  // Each point lies one step beyond an edge. Counting over the whole screen also catches a point
  // that wraps: x 320 on row 0 would otherwise land at the start of row 1.
  for (auto [x, y] : {std::pair{-1, 0}, {320, 0}, {0, -1}, {0, 200}}) screen.Plot(x, y, 9);
  EXPECT_EQ(screen.At(3, 4), 7);
  EXPECT_EQ(screen.At(5, 4), 255);
  EXPECT_EQ(CountColour(screen, 9), 0);
}

struct BoxCase {
  const char* name;
  int x1, y1, x2, y2;
  LineKind kind;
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
  // Clipping drops pixels and does not move edges. The box from 310,190 to 329,209 keeps columns
  // 310 to 319 and rows 190 to 199, so 100 pixels. The outline half off keeps 5 pixels of its top,
  // 5 of its bottom and 10 of its left side, less 2 shared corners, so 18; a right side pulled in
  // to column 319 would add more.
  for (const BoxCase& c : cases) {
    Screen screen;
    screen.Line(c.x1, c.y1, c.x2, c.y2, 9, c.kind);
    EXPECT_EQ(CountColour(screen, 9), c.pixels) << c.name;
  }
}

// Minus one is special to Line: it gives 15 here, whereas Plot stores it as 255.
TEST(Screen, ColourMinusOneIsTheForegroundAndOthersTakeTheirLowByte) {
  Screen screen;
  screen.Line(0, 0, 0, 0, -1, LineKind::kLine);
  screen.Line(1, 0, 1, 0, 0x1FF, LineKind::kFilledBox);
  EXPECT_EQ(screen.At(0, 0), 15);
  EXPECT_EQ(screen.At(1, 0), 0xFF);
}

TEST(Screen, BlockCopyMustLieWhollyOnTheScreen) {
  // At 20 by 17 the last places that fit are x 300 (300 + 20 = 320) and y 183 (183 + 17 = 200).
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
      // The bounds have to be checked before the first pixel is written, as a block is never
      // clipped.
      EXPECT_EQ(CountColour(screen, 4), 0) << "nothing drawn at " << c.x << "," << c.y;
    }
  }
  Screen screen;
  ExpectIllegal([&] { screen.Copy(0, 0, SolidBlock(0, 5, 1), CopyAction::kCopy); });
  ExpectIllegal([&] { screen.Copy(0, 0, SolidBlock(5, 0, 1), CopyAction::kCopy); });
  // A block whose header claims more pixels than its store holds.
  BlockStore short_block = SolidBlock(4, 4, 1);
  // A 4 by 4 block needs 4 + 16 = 20 bytes; this leaves 19, one short.
  short_block.resize(4 + 15);
  ExpectIllegal([&] { screen.Copy(0, 0, short_block, CopyAction::kCopy); });
}

TEST(Screen, CopyReplacesPixelsAndExclusiveOrTwiceRestores) {
  Screen screen;
  screen.Line(0, 0, 319, 199, 0x35, LineKind::kFilledBox);
  BlockStore block = SolidBlock(3, 2, 0);
  block[4] = 0x0F;  // one pixel of colour 15, the rest colour 0
  // A copy by value, so the later drawing does not change it.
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
  // The pixels must still be stored from the left, beginning with x 30, although the right corner
  // is given first.
  screen.Grab(38, 5, 30, 5, store);       // corners in any order
  EXPECT_EQ(ReadWord(store, 0), 9 * 8);
  EXPECT_EQ(ReadWord(store, 2), 1);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(store[4 + x], x + 1);
  Screen copy;
  copy.Copy(100, 50, store, CopyAction::kCopy);
  for (int x = 0; x < 9; ++x) EXPECT_EQ(copy.At(100 + x, 50), x + 1);

  // One byte less than the 13 that 9 pixels and the header need.
  BlockStore small(4 + 9 - 1);
  ExpectIllegal([&] { screen.Grab(30, 5, 38, 5, small); });
  // Six pixels would fit in this store, so the refusal comes from column 320 being off the screen.
  ExpectIllegal([&] { screen.Grab(315, 0, 320, 0, store); });
}

}  // namespace
}  // namespace platform
