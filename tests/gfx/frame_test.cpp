/*
 * Checks the window frame drawing against pixels read back from the screen. The fixture paints a
 * sheet of eight one-coloured pieces on the screen, has the sprites cut from it and wipes the
 * screen to the backdrop colour. The tests then draw a window through Draw and compare the result
 * as text art, at single positions or by a difference count. Between them they pin the order of
 * painting, the sizes at which the edge pieces vanish, the title's place and the positions that
 * are refused.
 */
#include "gfx/frame.h"

#include "gfx_fixture.h"

namespace gfx_test {
namespace {

using gfx::DrawFrame;

// Colours of the eight pieces in the source picture, and of the rest of it.
constexpr int kTopLeft = 1, kTop = 2, kTopRight = 3, kLeft = 4, kRight = 5, kBottomLeft = 6,
              kBottom = 7, kBottomRight = 8, kUnused = 9, kBackdrop = 11;

const std::map<int, char> kLegend = {
    {kTopLeft, 'a'}, {kTop, 'b'},        {kTopRight, 'c'}, {kLeft, 'd'},
    {kRight, 'e'},   {kBottomLeft, 'f'}, {kBottom, 'g'},   {kBottomRight, 'h'},
    {kUnused, 'x'},  {kBackdrop, '-'},   {15, 'W'},        {120, 's'},
};

class FrameTest : public GfxTest {
 protected:
  FrameTest() {
    // A "window.img" whose pieces are plain colours: a piece cut from the
    // wrong rectangle brings in the unused colour or a neighbour's.
    pc::Screen& s = pc_.screen;
    // Must come first, since the pieces are painted over it. Box corners are inclusive, so the
    // piece from 0,0 to 8,15 is 9 wide and 16 high.
    s.Line(0, 0, 38, 40, kUnused, pc::LineKind::kFilledBox);
    s.Line(0, 0, 8, 15, kTopLeft, pc::LineKind::kFilledBox);
    s.Line(9, 0, 9, 15, kTop, pc::LineKind::kFilledBox);
    s.Line(30, 0, 38, 15, kTopRight, pc::LineKind::kFilledBox);
    s.Line(0, 16, 8, 16, kLeft, pc::LineKind::kFilledBox);
    s.Line(30, 16, 38, 16, kRight, pc::LineKind::kFilledBox);
    s.Line(0, 25, 8, 40, kBottomLeft, pc::LineKind::kFilledBox);
    s.Line(9, 25, 9, 40, kBottom, pc::LineKind::kFilledBox);
    s.Line(30, 25, 38, 40, kBottomRight, pc::LineKind::kFilledBox);
    // The cut reads the screen, so the sheet has to be complete here and may be wiped straight
    // afterwards.
    gfx::CutFrameSprites(s, sprites_);
    s.WritablePixels().fill(kBackdrop);
  }

  void Draw(int16_t x, int16_t y, int16_t w, int16_t h, std::string_view title, int16_t frame) {
    DrawFrame(canvas_, sprites_, x, y, w, h, title, frame);
  }

  gfx::FontTable font_ = TestFont();
  // Members are built in declaration order, so font_ has to stay above the canvas that is made
  // from it.
  gfx::Canvas canvas_{pc_.screen, font_};
  gfx::FrameSprites sprites_;
};

std::string Row(const std::string& left, const std::string& middle, const std::string& right) {
  return "-" + left + middle + right + "-";
}

TEST_F(FrameTest, PiecesEdgesAndClientAreaOfASmallWindow) {
  Draw(20, 30, 10, 17, "", 1);
  // Covers columns x .. x + 19 and rows y .. y + 33; the client area is
  // (x + 6, y + 13) .. (x + 13, y + 25).
  std::vector<std::string> want;
  const std::string margin(22, '-');
  want.push_back(margin);
  // The corners are 9 by 16 and the edges fill what lies between them: 20 - 9 - 9 = 2 columns and
  // 34 - 16 - 16 = 2 rows. In rows 13 to 25 the client area covers the pieces, leaving 6 columns
  // of them on either side.
  for (int r = 0; r <= 12; ++r) want.push_back(Row("aaaaaaaaa", "bb", "ccccccccc"));
  for (int r = 13; r <= 15; ++r) want.push_back(Row("aaaaaa", "........", "cccccc"));
  for (int r = 16; r <= 17; ++r) want.push_back(Row("dddddd", "........", "eeeeee"));
  for (int r = 18; r <= 25; ++r) want.push_back(Row("ffffff", "........", "hhhhhh"));
  for (int r = 26; r <= 33; ++r) want.push_back(Row("fffffffff", "gg", "hhhhhhhhh"));
  want.push_back(margin);
  EXPECT_EQ(Art(pc_.screen, 19, 29, 22, 36, kLegend), want);
}

TEST_F(FrameTest, WhiteTitleSitsOneRightAndOneAboveItsShadow) {
  // The white letter starts at (x + 3, y + 1) and its shadow at (x + 2, y + 2). Where both have
  // ink, as at column 3 of row 2, the white one shows.
  Draw(20, 30, 10, 17, "A", 1);
  const std::vector<std::string> want = {
      "aaaaaaaaab",  //
      "aaaaWWWaab",  //
      "aaaWssaWab",  //
      "aasWaasWab",  //
      "aasWWWWWab",  //
      "aasWsssWab",  //
      "aasWaasWab",  //
      "aasWaasWab",  //
      "aasaaasaab",  //
      "aaaaaaaaab",
  };
  EXPECT_EQ(Art(pc_.screen, 20, 30, 10, 10, kLegend), want);
}

TEST_F(FrameTest, SmallestSizesPlaceNoEdgePiecesAndTheCornersTouch) {
  Draw(20, 30, 8, 15, "", 1);
  // The limits start inside out, so the first drawn pixel sets all four of them.
  int left = 320, right = -1, top = 200, bottom = -1;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int p = pc_.screen.At(x, y);
      if (p == kBackdrop) continue;
      EXPECT_TRUE(p == kTopLeft || p == kTopRight || p == kBottomLeft || p == kBottomRight ||
                  p == 0)
          << "colour " << p << " at " << x << "," << y;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 20);
  EXPECT_EQ(right, 37);
  EXPECT_EQ(top, 30);
  EXPECT_EQ(bottom, 61);
  EXPECT_EQ(pc_.screen.At(28, 30), kTopLeft);
  EXPECT_EQ(pc_.screen.At(29, 30), kTopRight);
  EXPECT_EQ(pc_.screen.At(20, 45), kTopLeft);
  EXPECT_EQ(pc_.screen.At(20, 46), kBottomLeft);
}

TEST_F(FrameTest, BelowTheSmallestSizesLaterCornersLieOnTop) {
  // The left corners reach column 28 but the right ones start at 25; the upper ones reach row 45
  // but the lower ones start at 41. At 25,41 all four overlap and the bottom right one shows.
  Draw(20, 30, 4, 10, "", 1);
  EXPECT_EQ(pc_.screen.At(24, 30), kTopLeft);
  EXPECT_EQ(pc_.screen.At(25, 30), kTopRight);    // x + w + 1
  EXPECT_EQ(pc_.screen.At(20, 41), kBottomLeft);  // y + h + 1
  EXPECT_EQ(pc_.screen.At(25, 41), kBottomRight);
  EXPECT_EQ(pc_.screen.At(24, 41), kBottomLeft);
}

TEST_F(FrameTest, WithoutTheFrameOnlyTheWhiteTitleIsDrawn) {
  const pc::Screen::Pixels before = pc_.screen.pixels();
  Draw(20, 30, 10, 17, "A", 0);
  EXPECT_EQ(DiffCount(pc_.screen.pixels(), before), 18);  // the ink of "A"
  EXPECT_EQ(pc_.screen.At(24, 31), 15);                   // row 0, column 1 at (x + 3, y + 1)
  EXPECT_EQ(pc_.screen.At(23, 32), 15);
  // Off the screen it is simply cut off.
  Draw(316, 198, 10, 17, "A", 2);
}

TEST_F(FrameTest, EveryPieceMustLieOnTheScreen) {
  // The last column is x + w + 9 and the last row y + h + 16. With x = 300 and w = 10 that is 319,
  // which still fits; x = 301 gives 320 and error 5.
  const struct {
    int16_t x, y, w, h;
    std::optional<int> error;
  } cases[] = {
      {0, 0, 10, 17, std::nullopt},
      {300, 166, 10, 17, std::nullopt},  // right, bottom 319, 199
      {-1, 0, 10, 17, 5},
      {0, -1, 10, 17, 5},
      {301, 0, 10, 17, 5},
      {0, 167, 10, 17, 5},
      {0, 0, 311, 17, 5},
      {0, 0, 10, 184, 5},
      {0, 0, 310, 17, std::nullopt},
      {0, 0, 10, 183, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ErrorOf([&] { Draw(c.x, c.y, c.w, c.h, "A", 1); }), c.error)
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace gfx_test
