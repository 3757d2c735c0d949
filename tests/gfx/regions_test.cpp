/*
 * Checks the table of clickable rectangles and the buttons that can enter themselves in it.
 * Entries are numbered from 1 in order of registration, and Hit returns the number of the first
 * one that contains a point, or 0. The button tests draw through a canvas and look at both
 * results: the table entry, made when the last argument is 1, and the pixels, which depend on the
 * style. Special styles draw an outline, a label or nothing, while other values give the fill
 * colour.
 */
#include "gfx/regions.h"

#include "gfx_fixture.h"

namespace gfx_test {
namespace {

using gfx::DrawButton;
using gfx::RegionTable;

TEST(RegionTableTest, ContainmentIsStrictOnEverySide) {
  RegionTable regions;
  regions.Register(10, 20, 30, 40, "R");
  // A hit needs left < px < left + width and the same downwards. Here that is 11 to 39 across and
  // 21 to 59 down, so the border itself misses.
  const struct {
    int px, py;
    bool hit;
  } cases[] = {
      {10, 30, false}, {11, 30, true}, {39, 30, true}, {40, 30, false},  // left, right
      {20, 20, false}, {20, 21, true}, {20, 59, true}, {20, 60, false},  // top, bottom
      {11, 21, true},  {39, 59, true}, {9, 19, false}, {41, 61, false},  // corners
  };
  for (const auto& c : cases) {
    EXPECT_EQ(regions.Hit(c.px, c.py), c.hit ? 1 : 0) << c.px << "," << c.py;
  }
}

TEST(RegionTableTest, TheFirstRegistrationWinsWhereRegionsOverlap) {
  RegionTable regions;
  regions.Register(0, 0, 100, 100, "big");
  regions.Register(10, 10, 20, 20, "small");
  regions.Register(200, 0, 10, 10, "apart");
  // The point lies in both "big" and "small"; the lower number is returned.
  EXPECT_EQ(regions.Hit(15, 15), 1);
  EXPECT_EQ(regions.Hit(205, 5), 3);
  EXPECT_EQ(regions.label[regions.Hit(205, 5)], "apart");
  EXPECT_EQ(regions.Hit(150, 150), 0);
}

TEST(RegionTableTest, EntriesAboveTheCountAreNeverHit) {
  RegionTable regions;
  regions.Register(0, 0, 100, 100, "stale");
  // Setting the count to 0 empties the table without erasing entry 1, which the next Register then
  // overwrites.
  regions.count = 0;
  EXPECT_EQ(regions.Hit(50, 50), 0);
  regions.Register(200, 0, 10, 10, "fresh");
  EXPECT_EQ(regions.Hit(50, 50), 0);
  EXPECT_EQ(regions.Hit(205, 5), 1);
}

TEST(RegionTableTest, Holds300RegionsAndThe301stIsOutOfRange) {
  RegionTable regions;
  // Region i lies strictly between i and i + 2, so it holds the single column i + 1. That makes
  // 301,1 belong to region 300 alone at the end.
  for (int i = 1; i <= 300; ++i) regions.Register(static_cast<int16_t>(i), 0, 2, 2, "r");
  EXPECT_EQ(regions.count, 300);
  EXPECT_EQ(regions.left[300], 300);
  // The value -7 and this label occur in no other registration, so finding them in the arrays
  // would betray a write by the refused call.
  EXPECT_EQ(ErrorOf([&] { regions.Register(-7, -7, -7, -7, "one too many"); }), 9);
  // Raised before the entry is written, as the fatal error finds it.
  EXPECT_EQ(regions.count, 301);
  // The refused region is written nowhere, not even past the last entry.
  for (int i = 0; i <= RegionTable::kLast; ++i) {
    ASSERT_NE(regions.left[i], -7) << i;
    ASSERT_NE(regions.top[i], -7) << i;
    ASSERT_NE(regions.width[i], -7) << i;
    ASSERT_NE(regions.height[i], -7) << i;
    ASSERT_NE(regions.label[i], "one too many") << i;
  }
  // The count is now 301 while the last entry is 300, so the search has to cope with a count
  // beyond the table.
  EXPECT_EQ(regions.Hit(301, 1), 300) << "the full table still answers";
}

class DrawButtonTest : public GfxTest {
 protected:
  gfx::FontTable font_ = TestFont();
  gfx::Canvas canvas_{pc_.screen, font_};
  RegionTable regions_;
};

TEST_F(DrawButtonTest, RegistersBeforeDrawingWhateverTheStyle) {
  // Covers negative styles as well as plain fill colours; the five calls must leave five entries.
  for (int16_t style : {int16_t{-1}, int16_t{-2}, int16_t{-3}, int16_t{1}, int16_t{200}}) {
    DrawButton(canvas_, regions_, 5, 6, 7, 8, "AB", style, 15, 0, 1);
  }
  // The last argument is not a plain true or false: 0 and 2 both leave the table as it is.
  DrawButton(canvas_, regions_, 50, 60, 7, 8, "no", 1, 15, 0, 0);
  DrawButton(canvas_, regions_, 50, 60, 7, 8, "no", 1, 15, 0, 2);
  ASSERT_EQ(regions_.count, 5);
  EXPECT_EQ(regions_.left[5], 5);
  EXPECT_EQ(regions_.top[5], 6);
  EXPECT_EQ(regions_.width[5], 7);
  EXPECT_EQ(regions_.height[5], 8);
  EXPECT_EQ(regions_.label[5], "AB");
}

TEST_F(DrawButtonTest, The301stRegisteringButtonIsOutOfRange) {
  for (int i = 0; i < 300; ++i) DrawButton(canvas_, regions_, 0, 0, 20, 18, "c", -3, 15, 0, 1);
  // The table's error 9 passes through DrawButton unchanged, and the count is raised as in a
  // direct Register call.
  EXPECT_EQ(ErrorOf([&] { DrawButton(canvas_, regions_, 0, 0, 20, 18, "c", -3, 15, 0, 1); }), 9);
  EXPECT_EQ(regions_.count, 301);
}

TEST_F(DrawButtonTest, RegionOnlyLeavesTheScreenUntouched) {
  pc_.screen.WritablePixels().fill(9);
  const pc::Screen::Pixels before = pc_.screen.pixels();
  // A filled screen is used so that drawing in black would be noticed too.
  DrawButton(canvas_, regions_, 10, 10, 40, 8, "AB", gfx::kStyleRegionOnly, 15, 0, 1);
  EXPECT_EQ(regions_.count, 1);
  EXPECT_EQ(DiffCount(pc_.screen.pixels(), before), 0);
}

const std::map<int, char> kLegend = {{15, 'W'}, {9, '-'}, {1, 'f'}, {14, 'y'}};

TEST_F(DrawButtonTest, OutlineIsWhiteAndTheLabelInItsColour) {
  pc_.screen.WritablePixels().fill(9);
  // The outline runs from 2,1 to 12,9, both ends included, and the inside keeps its background.
  // The label's black pixels replace the white edge, so the label is drawn after the outline.
  DrawButton(canvas_, regions_, 2, 1, 10, 8, "A", gfx::kStyleOutline, 0, 0, 0);
  // A black "A" at x + 3, its top row on the white top edge.
  const std::vector<std::string> want = {
      "--------------",  //
      "--WWWW...WWWW-",  //
      "--W--.---.--W-",  //
      "--W--.---.--W-",  //
      "--W--.....--W-",  //
      "--W--.---.--W-",  //
      "--W--.---.--W-",  //
      "--W--.---.--W-",  //
      "--W---------W-",  //
      "--WWWWWWWWWWW-",  //
      "--------------",
  };
  EXPECT_EQ(Art(pc_.screen, 0, 0, 14, 11, kLegend), want);
}

TEST_F(DrawButtonTest, FilledButtonCovers41By9WithABlackOutline) {
  pc_.screen.WritablePixels().fill(9);
  DrawButton(canvas_, regions_, 100, 50, 40, 8, "", 1, 15, 0, 0);
  int fill = 0, outline = 0, untouched = 0;
  // The scan is 45 x 14 pixels, two or three more than the button on each side, so that a spill
  // over the edge lowers the untouched count.
  for (int y = 48; y < 62; ++y) {
    for (int x = 98; x < 143; ++x) {
      const bool inside = x >= 100 && x <= 140 && y >= 50 && y <= 58;
      const bool edge = inside && (x == 100 || x == 140 || y == 50 || y == 58);
      const int p = pc_.screen.At(x, y);
      if (edge) {
        outline += p == 0;
      } else if (inside) {
        fill += p == 1;
      } else {
        untouched += p == 9;
      }
    }
  }
  // The top and bottom rows have 41 pixels each and the sides 7 more each, as the corners are
  // already counted: 96 in all.
  EXPECT_EQ(outline, 2 * 41 + 2 * 7);
  EXPECT_EQ(fill, 39 * 7);
  EXPECT_EQ(untouched, 45 * 14 - 41 * 9);
}

TEST_F(DrawButtonTest, FillColourIsTheStyleLowEightBits) {
  const struct {
    int16_t style;
    uint8_t fill;
  } cases[] = {{1, 1}, {255, 255}, {256, 0}, {300, 44}, {-4, 252}, {-256, 0}};
  // The style is reduced modulo 256: 300 - 256 = 44 and -4 + 256 = 252. Refilling the screen each
  // time keeps one case's colour from passing for the next one's.
  for (const auto& c : cases) {
    pc_.screen.WritablePixels().fill(9);
    DrawButton(canvas_, regions_, 100, 50, 40, 8, "", c.style, 15, 0, 0);
    EXPECT_EQ(pc_.screen.At(120, 54), c.fill) << c.style;
    EXPECT_EQ(pc_.screen.At(100, 50), 0) << c.style << ": the outline stays black";
  }
}

TEST_F(DrawButtonTest, FilledButtonLabelStartsThreeRightOnTheTopRow) {
  DrawButton(canvas_, regions_, 0, 0, 14, 8, "D", 14, 15, 0, 0);
  std::vector<std::string> art = Art(pc_.screen, 0, 0, 15, 9, {{15, 'W'}, {14, 'y'}});
  // Outline black ('.'), fill yellow ('y'), label "D" white at x + 3 on rows 0..6.
  const std::vector<std::string> want = {
      "...W...........",  //
      ".yyWyyyyyyyyyy.",  //
      ".yyWyyyyyyyyyy.",  //
      ".yyWyyyyyyyyyy.",  //
      ".yyWyyyyyyyyyy.",  //
      ".yyWyyyyyyyyyy.",  //
      ".yyWWWWWyyyyyy.",  //
      ".yyyyyyyyyyyyy.",  //
      "...............",
  };
  EXPECT_EQ(art, want);
}

TEST_F(DrawButtonTest, LabelOnlyDrawsTheLabelFifteenRight) {
  pc_.screen.WritablePixels().fill(9);
  // The label starts at x + 15 = 25, which is column 5 of the art that begins at 20.
  DrawButton(canvas_, regions_, 10, 10, 30, 8, "D", gfx::kStyleLabelOnly, 15, 0, 0);
  const std::vector<std::string> want = {
      "----------",  //
      "-----W----", "-----W----", "-----W----", "-----W----",
      "-----W----", "-----W----", "-----WWWWW",  //
      "----------",
  };
  EXPECT_EQ(Art(pc_.screen, 20, 9, 10, 9, kLegend), want);
  int changed = 0;
  for (uint8_t p : pc_.screen.pixels()) changed += p != 9;
  // The ink of "D" is six single pixels and a row of five. Counting over the whole screen shows
  // that no outline or fill came with it.
  EXPECT_EQ(changed, 11);
}

}  // namespace
}  // namespace gfx_test
