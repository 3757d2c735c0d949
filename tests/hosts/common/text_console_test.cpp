/*
 * Writes text to the console and reads it back in two ways: as characters by cell, to check line
 * breaks, wrapping and scrolling, and as pixels laid over a screen, to check what is painted and
 * what is left alone. The last test looks at the font by itself. A cell never written differs from
 * a written blank, and both ways of reading rely on that.
 */
#include "hosts/common/text_console.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pc/fatal_error.h"

namespace hosts {
namespace {

std::string RowText(const TextConsole& console, int row) {
  std::string text;
  for (int c = 0; c < TextConsole::kColumns; ++c) {
    auto cell = console.CellAt(c, row);
    // A cell without a character shows as an underscore and is trimmed at the end of the row.
    // Written blanks stay, so they can be told apart.
    text += cell ? *cell : '_';
  }
  while (!text.empty() && text.back() == '_') text.pop_back();
  return text;
}

TEST(TextConsole, LaysOutTheFatalReportLikeTheBiosTeletype) {
  TextConsole console;
  console.Write("\nFile not found in module KWAD     at address 0301:0002\n");
  // The report's newline leaves the cursor on row 3, yet this text is expected on row 4: the
  // constant brings a line break of its own.
  console.Write(pc::kHitAnyKey);
  console.Write("\n");
  EXPECT_EQ(RowText(console, 0), "");
  EXPECT_EQ(RowText(console, 1), "File not found in module KWAD     at add");  // wraps at 40
  EXPECT_EQ(RowText(console, 2), "ress 0301:0002");
  EXPECT_EQ(RowText(console, 3), "");
  EXPECT_EQ(RowText(console, 4), "Hit any key to return to system");
  EXPECT_EQ(console.cursor_row(), 5);
  EXPECT_EQ(console.cursor_column(), 0);
}

TEST(TextConsole, ScrollsAtTheBottomAndReturnsOnCarriageReturn) {
  TextConsole console;
  for (int i = 0; i < 30; ++i) {
    console.Write("L");  // in three writes: gcc 12 warns falsely on "L" + std::string
    console.Write(std::to_string(i));
    console.Write("\n");
  }
  EXPECT_EQ(console.cursor_row(), TextConsole::kRows - 1);
  // Thirty lines and the empty one under the cursor need 31 rows. With 25 rows, six scroll off, L0
  // to L5, so L6 is on top.
  EXPECT_EQ(RowText(console, TextConsole::kRows - 2), "L29");
  EXPECT_EQ(RowText(console, 0), "L6");
  EXPECT_EQ(RowText(console, TextConsole::kRows - 1), "");
  // The carriage return goes back to column 0 and erases nothing, so X replaces only the a.
  console.Write("abc\rX");
  EXPECT_EQ(RowText(console, TextConsole::kRows - 1), "Xbc");
}

TEST(TextConsole, DrawsWrittenCellsWhiteOnBlackAndLeavesTheRest) {
  TextConsole console;
  EXPECT_TRUE(console.empty());
  console.Write("\n I");
  EXPECT_FALSE(console.empty());
  pc::Screen::Pixels pixels;
  // 7 is neither the paper's 0 nor the ink's 15, so it marks pixels that DrawOver left alone.
  pixels.fill(7);
  console.DrawOver(pixels);
  auto at = [&](int x, int y) { return pixels[y * pc::kScreenWidth + x]; };
  EXPECT_EQ(at(0, 0), 7);       // row 0 was never written
  EXPECT_EQ(at(4, 8), 0);       // the blank in row 1 is black paper
  EXPECT_EQ(at(8 + 3, 9), 15);  // the stem of the I
  EXPECT_EQ(at(8 + 7, 9), 0);   // the gap to the next cell
  EXPECT_EQ(at(16, 8), 7);      // after the text
}

TEST(ConsoleFont, EveryPrintableCharacterHasItsOwnGlyph) {
  // A control character gives the glyph for whatever the font lacks; the lines below compare with
  // it.
  const GlyphRows missing = ConsoleGlyph('\x01');
  EXPECT_EQ(ConsoleGlyph('\x7f'), missing);
  EXPECT_EQ(ConsoleGlyph('\xe9'), missing);
  EXPECT_EQ(ConsoleGlyph(' '), GlyphRows{});
  std::set<GlyphRows> seen;
  for (int c = 33; c <= 126; ++c) {
    const GlyphRows& g = ConsoleGlyph(static_cast<char>(c));
    EXPECT_NE(g, missing) << static_cast<char>(c);
    // insert reports false when an equal glyph is already in the set, which names the second of
    // two lookalikes.
    EXPECT_TRUE(seen.insert(g).second) << "'" << static_cast<char>(c) << "' looks like another";
  }
}

}  // namespace
}  // namespace hosts
