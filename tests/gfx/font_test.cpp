/*
 * Checks loading the font table from disk and drawing text with it. The loading tests prepare a
 * file, or leave it out, call LoadFont on a table full of stale bytes, and compare the table, the
 * file or the error number that results. The drawing tests take a ready-made font, so they do not
 * depend on loading; they compare the screen with the fixture's glyph pictures and follow x, which
 * DrawText takes by reference and moves past the text.
 */
#include "gfx/font.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "gfx_fixture.h"

namespace gfx_test {
namespace {

using gfx::DrawText;
using gfx::FontTable;
using gfx::kFontBytes;
using gfx::LoadFont;

constexpr const char* kFontFile = "system1.fnt";

Bytes Pattern(std::size_t n) {
  Bytes bytes(n);
  // i * 13 alone repeats every 256 bytes; adding i / 256 sets the blocks apart, so a block read to
  // the wrong place shows. Byte 0 is 0, byte 256 is 1.
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 13 + i / 256);
  return bytes;
}

class LoadFontTest : public GfxTest {
 protected:
  FontTable font_ = [] {
    FontTable stale;
    stale.fill(0xEE);  // LoadFont must set every byte
    return stale;
  }();
};

TEST_F(LoadFontTest, ReadsTheWholeTable) {
  const Bytes bytes = Pattern(kFontBytes);
  Write(kFontFile, bytes);
  LoadFont(pc_, font_);
  EXPECT_TRUE(std::equal(font_.begin(), font_.end(), bytes.begin()));
}

TEST_F(LoadFontTest, NameMatchesWithoutRegardToCase) {
  Write("SYSTEM1.FNT", Pattern(kFontBytes));
  LoadFont(pc_, font_);
  // Byte 100 is 1300 mod 256 = 20, neither the stale 0xEE nor the 0 of a blank table.
  EXPECT_EQ(font_[100], Pattern(kFontBytes)[100]);
  // A missing font is created, so a lower-case file here would mean the upper-case one was
  // overlooked.
  EXPECT_FALSE(std::filesystem::exists(PathOf(kFontFile)));
}

TEST_F(LoadFontTest, A35ByteFileDefinesOnlyGlyphZero) {
  const Bytes bytes = Pattern(35);
  Write(kFontFile, bytes);
  LoadFont(pc_, font_);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), font_.begin()));
  EXPECT_TRUE(std::all_of(font_.begin() + 35, font_.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(LoadFontTest, ALongerFileIsReadOnlyToTheTableAndLeftUnchanged) {
  const Bytes bytes = Pattern(kFontBytes + 500);
  Write(kFontFile, bytes);
  LoadFont(pc_, font_);
  EXPECT_TRUE(std::equal(font_.begin(), font_.end(), bytes.begin()));
  EXPECT_EQ(ReadBytes(PathOf(kFontFile)), bytes);
}

TEST_F(LoadFontTest, AMissingFileIsCreatedEmptyAndEveryGlyphIsBlank) {
  LoadFont(pc_, font_);
  ASSERT_TRUE(std::filesystem::exists(PathOf(kFontFile)));
  EXPECT_EQ(std::filesystem::file_size(PathOf(kFontFile)), 0u);
  EXPECT_TRUE(std::all_of(font_.begin(), font_.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(LoadFontTest, AReadOnlyFileStillLoads) {
  const Bytes bytes = Pattern(kFontBytes);
  Write(kFontFile, bytes);
  ::chmod(PathOf(kFontFile).c_str(), 0444);
  // Root is not held back by permission bits, so the load runs as an ordinary user for the mode to
  // count.
  AsOrdinaryUser([&] {
    LoadFont(pc_, font_);
    EXPECT_TRUE(std::equal(font_.begin(), font_.end(), bytes.begin()));
  });
}

TEST_F(LoadFontTest, WriteOnlyOrNoAccessIsAPathFileAccessError) {
  // Write-only opens but cannot be read; no access cannot be opened at all.
  for (mode_t mode : {0222, 0000}) {
    Write(kFontFile, Pattern(kFontBytes));
    ::chmod(PathOf(kFontFile).c_str(), mode);
    AsOrdinaryUser(
        [&] { EXPECT_EQ(ErrorOf([&] { LoadFont(pc_, font_); }), 75) << "mode " << mode; });
    ::chmod(PathOf(kFontFile).c_str(), 0600);
    // The chmod to 0600 makes the file readable again; the refused load must have left its
    // contents alone.
    EXPECT_EQ(ReadBytes(PathOf(kFontFile)), Pattern(kFontBytes));
  }
}

TEST_F(LoadFontTest, ADirectoryOfThatNameIsAPathFileAccessError) {
  std::filesystem::create_directory(PathOf(kFontFile));
  EXPECT_EQ(ErrorOf([&] { LoadFont(pc_, font_); }), 75);
}

TEST_F(LoadFontTest, AFileLockedByAnotherProgramIsPermissionDenied) {
  Write(kFontFile, Pattern(kFontBytes));
  // flock ties a lock to the open file description, not to the process, so this separate open
  // stands in for another program.
  const int holder = ::open(PathOf(kFontFile).c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_EQ(ErrorOf([&] { LoadFont(pc_, font_); }), 70);
  ::close(holder);
}

TEST_F(LoadFontTest, AMissingDirectoryIsPathNotFound) {
  // A missing file is created, but a missing directory is not: the load fails instead.
  pc::Pc elsewhere(host_, dir_.path() / "no-such-dir");
  EXPECT_EQ(ErrorOf([&] { LoadFont(elsewhere, font_); }), 76);
}

class DrawTextTest : public GfxTest {
 protected:
  // Expects `letter` at (x, y), each glyph pixel a `scale_px` square of `colour`.
  void ExpectGlyph(char letter, int x, int y, int scale_px, int colour) const {
    const auto& rows = GlyphRows(letter);
    for (int r = 0; r < 7 * scale_px; ++r) {
      for (int c = 0; c < 5 * scale_px; ++c) {
        // Dividing by scale_px maps a screen pixel back to its glyph pixel: at 2, row 13 falls in
        // glyph row 6. Blank pixels are expected to be 0, so the screen must be clear beforehand.
        const bool ink = rows[r / scale_px][c / scale_px] == '#';
        ASSERT_EQ(pc_.screen.At(x + c, y + r), ink ? colour : 0)
            << letter << " at " << c << "," << r;
      }
    }
  }
  int InkCount() const {
    int count = 0;
    for (uint8_t p : pc_.screen.pixels()) count += p != 0;
    return count;
  }
  static int GlyphInk(char letter) {
    int count = 0;
    for (const auto& row : GlyphRows(letter))
      count += static_cast<int>(std::ranges::count(row, '#'));
    return count;
  }

  FontTable font_ = TestFont();
};

TEST_F(DrawTextTest, NormalSizeDrawsEachGlyphInItsCellAndAdvances) {
  int16_t x = 10;
  DrawText(pc_.screen, font_, "AB", x, 20, 14, 0, 0);
  EXPECT_EQ(x, 20);
  ExpectGlyph('A', 10, 20, 1, 14);
  ExpectGlyph('B', 15, 20, 1, 14);
  // Counting over the whole screen catches ink outside the two cells, where ExpectGlyph does not
  // look.
  EXPECT_EQ(InkCount(), GlyphInk('A') + GlyphInk('B'));
}

TEST_F(DrawTextTest, DoubleSizeDrawsTwoByTwoSquaresAndAdvances) {
  int16_t x = 10;
  DrawText(pc_.screen, font_, "AB", x, 20, 14, 0, 1);
  EXPECT_EQ(x, 30);
  ExpectGlyph('A', 10, 20, 2, 14);
  ExpectGlyph('B', 20, 20, 2, 14);
  EXPECT_EQ(InkCount(), 4 * (GlyphInk('A') + GlyphInk('B')));
}

TEST_F(DrawTextTest, OnlyInkIsDrawn) {
  pc_.screen.WritablePixels().fill(3);
  int16_t x = 0;
  DrawText(pc_.screen, font_, "A", x, 0, 14, 0, 0);
  EXPECT_EQ(pc_.screen.At(0, 0), 3);  // a background pixel of the glyph
  EXPECT_EQ(pc_.screen.At(1, 0), 14);
}

TEST_F(DrawTextTest, OtherScalesDrawNothingButAdvance) {
  // Each character moves x by 5 * (scale + 1): 5 * 3 = 15 for scale 2, 5 * -1 = -5 for scale -2.
  const struct {
    int16_t scale;
    int16_t end_x;
  } cases[] = {{2, 15}, {3, 20}, {-1, 0}, {-2, -5}};
  for (const auto& c : cases) {
    int16_t x = 0;
    DrawText(pc_.screen, font_, "A", x, 10, 15, 0, c.scale);
    EXPECT_EQ(x, c.end_x) << "scale " << c.scale;
  }
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(DrawTextTest, EmptyTextDrawsNothingAndKeepsX) {
  int16_t x = 42;
  DrawText(pc_.screen, font_, "", x, 10, 15, 0, 1);
  EXPECT_EQ(x, 42);
  EXPECT_EQ(InkCount(), 0);
}

TEST_F(DrawTextTest, ColourMinusOneIs255AtNormalSizeAnd15AtDoubleSize) {
  int16_t x = 0;
  DrawText(pc_.screen, font_, "A", x, 0, -1, 0, 0);
  // The first call moved x on to 5.
  x = 0;
  DrawText(pc_.screen, font_, "A", x, 50, -1, 0, 1);
  ExpectGlyph('A', 0, 0, 1, 255);
  ExpectGlyph('A', 0, 50, 2, 15);
}

TEST_F(DrawTextTest, TextPastTheEdgeIsCutOffAndXWrapsAs16Bit) {
  int16_t x = 317;
  DrawText(pc_.screen, font_, "D", x, 195, 15, 0, 1);  // 10 x 14, mostly off screen
  // Only 3 columns and 5 rows are on the screen, yet x advances by the full 10.
  EXPECT_EQ(x, 327);
  EXPECT_EQ(pc_.screen.At(317, 195), 15);
  x = 32765;
  DrawText(pc_.screen, font_, "AA", x, 0, 15, 0, 0);
  // 32765 + 10 = 32775, which wraps to 32775 - 65536 = -32761.
  EXPECT_EQ(x, -32761);
  x = -3;
  DrawText(pc_.screen, font_, "A", x, 0, 15, 0, 0);
  EXPECT_EQ(pc_.screen.At(0, 0), 15);  // glyph column 3 of row 0
  EXPECT_EQ(pc_.screen.At(1, 0), 0);   // glyph column 4 of row 0 is blank
  EXPECT_EQ(pc_.screen.At(1, 1), 15);  // glyph column 4 of row 1
}

}  // namespace
}  // namespace gfx_test
