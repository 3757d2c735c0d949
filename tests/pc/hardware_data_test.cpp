// The compiled-in palette and pointer against the hardware data files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pc/palette.h"
#include "pc/pointer.h"

namespace pc {
namespace {

// Returns the lines that are neither empty nor start with '#', in file order. A file that fails to
// open is recorded as a non-fatal failure and gives an empty vector, so callers must assert the
// line count before indexing.
std::vector<std::string> DataLines(const std::string& name) {
  std::ifstream in(std::string(KWAD_PC_DATA) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  }
  return lines;
}

TEST(Palette, EveryEntryMatchesTheDefaultPaletteFile) {
  const auto lines = DataLines("vga-palette.txt");
  ASSERT_EQ(lines.size(), 256u);
  for (const std::string& line : lines) {
    std::istringstream fields(line);
    int index, r, g, b;
    ASSERT_TRUE(fields >> index >> r >> g >> b) << line;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 256);
    // Components are compared at six-bit depth, as stored, without widening to eight bits.
    EXPECT_EQ(kDefaultPalette[index], (Rgb6{uint8_t(r), uint8_t(g), uint8_t(b)})) << line;
  }
}

TEST(Palette, SixBitLevelsWidenByBitReplication) {
  for (int v = 0; v < 64; ++v) {
    // The top two bits refill the low two: 32 gives 128 | 2 = 130, and 63 gives 252 | 3 = 255, so
    // full intensity reaches 255 where a plain shift would stop at 252.
    const int expected = (v << 2) | (v >> 4);
    EXPECT_EQ(Level6To8(static_cast<uint8_t>(v)), expected) << v;
    if (v > 0) {
      EXPECT_GT(Level6To8(static_cast<uint8_t>(v)), Level6To8(static_cast<uint8_t>(v - 1)));
    }
  }
  EXPECT_EQ(Level6To8(0), 0);
  EXPECT_EQ(Level6To8(63), 255);
  EXPECT_EQ(ToRgb8(kDefaultPalette[15]), (Rgb8{255, 255, 255}));
}

TEST(Pointer, ShapeMatchesTheDriverArrowFile) {
  const auto lines = DataLines("mouse-arrow.txt");
  // Sixteen screen mask rows, then sixteen cursor mask rows, both in hexadecimal, then one line
  // with the hot spot.
  ASSERT_EQ(lines.size(), 33u);
  for (int row = 0; row < 16; ++row) {
    EXPECT_EQ(std::stoul(lines[row], nullptr, 16), kDefaultPointer.screen_mask[row]) << row;
    EXPECT_EQ(std::stoul(lines[16 + row], nullptr, 16), kDefaultPointer.cursor_mask[row]) << row;
  }
  std::istringstream hot(lines[32]);
  int hot_x, hot_y;
  ASSERT_TRUE(hot >> hot_x >> hot_y);
  EXPECT_EQ(hot_x, kDefaultPointer.hot_x);
  EXPECT_EQ(hot_y, kDefaultPointer.hot_y);
}

TEST(Pointer, ArrowIsWhiteWithABlackOutlineAndClipsAtTheEdges) {
  // Row 3 of the arrow reads "BWWWB...": outline, body, outline, then transparent.
  const char* expected_row3 = "BWWWB...";
  Screen screen;
  screen.Line(0, 0, 319, 199, 7, LineKind::kFilledBox);
  MouseDriver mouse;
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;
  mouse.Interrupt(ax, bx, cx, dx);  // show
  // The driver counts two horizontal units per pixel, so x = 20 puts the arrow at column 10, where
  // the loop below looks for it.
  mouse.MoveTo(2 * 10, 20);
  const Screen::Pixels shown = ComposeDisplay(screen, mouse);
  for (int col = 0; col < 8; ++col) {
    // Black is 0 and white is 15; a transparent pixel shows the 7 the screen was filled with.
    const int want = expected_row3[col] == 'B' ? 0 : expected_row3[col] == 'W' ? 15 : 7;
    EXPECT_EQ(shown[(20 + 3) * 320 + 10 + col], want) << col;
  }
  // Hidden again: the screen shows as it is.
  ax = 2;
  mouse.Interrupt(ax, bx, cx, dx);
  EXPECT_EQ(ComposeDisplay(screen, mouse), screen.pixels());
  // Near the bottom-right corner the arrow is cut off, not wrapped.
  Screen::Pixels pixels = screen.pixels();
  // Works on a copy of the pixels. Index 199 * 320 + 319 = 63999 is the last one, so the rest of
  // the arrow has nowhere to go, and pixel 0 must keep its 7.
  OverlayPointer(pixels, 319, 199);
  EXPECT_EQ(pixels[199 * 320 + 319], 0);
  EXPECT_EQ(pixels[0], 7);
}

}  // namespace
}  // namespace pc
