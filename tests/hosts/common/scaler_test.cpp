/*
 * Checks how the 320 x 200 screen is stretched over a window's picture rectangle. The scaler holds
 * the window column and row where each screen pixel starts, with the far edge as the last entry.
 * These tests take the spans between the starts, compare them with the mapping of window positions
 * back to the mouse driver's, and look at what Draw paints for a small area. Drawing and mouse
 * mapping have to round alike, or a click near an edge would hit the neighbouring pixel.
 */
#include "hosts/common/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "hosts/common/viewport.h"

namespace hosts {
namespace {

// The sizes of the spans, from their starts.
template <size_t n>
std::vector<int> Sizes(const std::array<int, n>& starts) {
  std::vector<int> sizes;
  // n starts give n - 1 spans. Adding 1 to i, rather than taking 1 from n, keeps the unsigned
  // comparison right even for an empty array.
  for (size_t i = 0; i + 1 < n; ++i) sizes.push_back(starts[i + 1] - starts[i]);
  return sizes;
}

TEST(Scaler, SpansAreEvenAndFillTheRectangle) {
  struct Case {
    const char* window;
    int w, h;
    // Sorted and without repeats, to match the list built below. A whole ratio gives one size;
    // 1440 / 320 = 4.5 gives both 4 and 5.
    std::vector<int> column_sizes;  // the sizes that occur
    std::vector<int> row_sizes;
  } cases[] = {
      {"640x480", 640, 480, {2}, {2, 3}},
      {"960x720", 960, 720, {3}, {3, 4}},
      {"1280x960", 1280, 960, {4}, {4, 5}},
      {"1920x1080 (1440x1080 inside)", 1920, 1080, {4, 5}, {5, 6}},
      {"320x240", 320, 240, {1}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    Scaler scaler(DestinationRect(c.w, c.h));
    auto columns = Sizes(scaler.column_starts());
    auto rows = Sizes(scaler.row_starts());
    // The last edge must meet the rectangle's, or a strip would stay unpainted or the drawing
    // would run over.
    EXPECT_EQ(scaler.column_starts().back(), scaler.destination().w);
    EXPECT_EQ(scaler.row_starts().back(), scaler.destination().h);
    // Runs the same checks over columns, then rows; the pointers save copying the vectors.
    for (auto [sizes, expected] : {std::pair{&columns, &c.column_sizes}, {&rows, &c.row_sizes}}) {
      // Sorted as a copy, because the neighbour check below needs the spans in screen order.
      // unique drops only adjacent repeats, so the sort has to come first.
      std::vector<int> seen = *sizes;
      std::sort(seen.begin(), seen.end());
      seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
      EXPECT_EQ(seen, *expected);
      // Neighbours never differ by more than one pixel.
      for (size_t i = 0; i + 1 < sizes->size(); ++i) {
        ASSERT_LE(std::abs((*sizes)[i + 1] - (*sizes)[i]), 1) << i;
      }
    }
  }
  // 4.8 window rows a VGA row: the pattern 4 5 5 5 5, then again.
  auto rows = Sizes(Scaler(DestinationRect(1280, 960)).row_starts());
  // Starts are rounded down: 0, 4.8, 9.6, 14.4, 19.2, 24 become 0, 4, 9, 14, 19, 24. Ten rows take
  // exactly 48.
  EXPECT_EQ(std::vector<int>(rows.begin(), rows.begin() + 10),
            (std::vector<int>{4, 5, 5, 5, 5, 4, 5, 5, 5, 5}));
}

// A click lands on the pixel the window shows there, at every size.
TEST(Scaler, WindowPositionsMapBackToThePixelDrawnThere) {
  for (auto [w, h] : {std::pair{640, 480}, {960, 720}, {1280, 960}, {1920, 1080}, {1000, 777}}) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    Scaler scaler(DestinationRect(w, h));
    const Rect& d = scaler.destination();
    for (int offset = 0; offset < d.w; ++offset) {
      // The driver counts 640 columns over the screen's 320, so two of its positions make one
      // pixel. Rows need no halving.
      int pixel = WindowToDriver(d.x + offset, d.y, d).x / 2;
      ASSERT_LE(scaler.column_starts()[static_cast<size_t>(pixel)], offset);
      ASSERT_GT(scaler.column_starts()[static_cast<size_t>(pixel) + 1], offset);
    }
    for (int offset = 0; offset < d.h; ++offset) {
      int pixel = WindowToDriver(d.x, d.y + offset, d).y;
      ASSERT_LE(scaler.row_starts()[static_cast<size_t>(pixel)], offset);
      ASSERT_GT(scaler.row_starts()[static_cast<size_t>(pixel) + 1], offset);
    }
  }
}

TEST(Scaler, DrawsOnlyTheAreaAskedFor) {
  pc::Screen::Pixels pixels{};
  pixels[static_cast<size_t>(10 * pc::kScreenWidth + 20)] = 1;
  std::array<uint32_t, 256> colours{};
  colours[0] = 0x11;
  colours[1] = 0x22;
  const int w = 960, h = 720;
  std::vector<uint32_t> target(static_cast<size_t>(w * h), 0xEE);
  Scaler scaler(DestinationRect(w, h));
  scaler.Draw(pixels, {20, 10, 2, 1}, colours, {target.data(), w, w, h});
  Rect cover = scaler.Cover({20, 10, 2, 1});
  // Row 10 starts at 36 and row 11 at 39.6, rounded down to 39, which leaves a height of 3.
  EXPECT_EQ(cover, (Rect{60, 36, 6, 3}));  // 3 columns and 3.6 rows a pixel at 960x720
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool inside = x >= cover.x && x < cover.x + cover.w && y >= cover.y && y < cover.y + cover.h;
      // 0xEE is the filler, so anything outside the area must be untouched. Inside, the first
      // three columns show the one set pixel and the next three its neighbour of index 0.
      uint32_t want = !inside ? 0xEE : x < cover.x + 3 ? 0x22 : 0x11;
      ASSERT_EQ(target[static_cast<size_t>(y * w + x)], want) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace hosts
