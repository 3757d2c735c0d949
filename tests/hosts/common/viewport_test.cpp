#include "hosts/common/viewport.h"

#include <gtest/gtest.h>

namespace hosts {
namespace {

TEST(DestinationRect, LargestCentredFourByThree) {
  struct Case {
    int w, h;
    Rect want;
  };
  const Case cases[] = {
      {1280, 960, {0, 0, 1280, 960}},      // exact
      {640, 480, {0, 0, 640, 480}},        // exact, smallest window
      {1920, 1080, {240, 0, 1440, 1080}},  // wide: bars left and right
      {1366, 768, {171, 0, 1024, 768}},    // odd bar split
      {800, 1000, {0, 200, 800, 600}},     // tall: bars above and below
      {641, 481, {0, 0, 641, 480}},        // a pixel off 4:3 either way
      {5, 3, {0, 0, 4, 3}},
      {1, 1, {0, 0, 1, 1}},  // never empty while the window is not
      {0, 100, {}},
      {100, -1, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DestinationRect(c.w, c.h), c.want) << c.w << " x " << c.h;
  }
}

TEST(DestinationRect, FitsTouchesTwoEdgesAndKeepsTheShape) {
  for (int w = 1; w <= 700; w += 3) {
    for (int h = 1; h <= 700; h += 7) {
      Rect r = DestinationRect(w, h);
      ASSERT_GE(r.x, 0);
      ASSERT_GE(r.y, 0);
      ASSERT_LE(r.x + r.w, w);
      ASSERT_LE(r.y + r.h, h);
      ASSERT_TRUE(r.w == w || r.h == h) << w << " x " << h;
      ASSERT_LE(std::abs(r.x - (w - r.x - r.w)), 1);  // centred
      ASSERT_LE(std::abs(r.y - (h - r.y - r.h)), 1);
      if (r.w > 8 && r.h > 8) {
        ASSERT_NEAR(static_cast<double>(r.w) / r.h, 4.0 / 3.0, 0.2);
      }
    }
  }
}

TEST(WindowToDriver, MapsThroughTheLetterboxAndClamps) {
  const Rect wide{240, 0, 1440, 1080};  // a 1920 x 1080 window; 4.5 x 5.4 px per pixel
  struct Case {
    int x, y;
    DriverPoint want;
  };
  const Case cases[] = {
      {240, 0, {0, 0}},          // the top-left pixel
      {243, 4, {0, 0}},          // still inside it
      {244, 5, {2, 1}},          // the next pixel each way; x is doubled
      {960, 540, {320, 100}},    // the middle
      {1679, 1079, {638, 199}},  // the bottom-right pixel
      {239, 500, {0, 92}},       // the left bar clamps to the left edge
      {1919, 1079, {638, 199}},  // the right bar to the right edge
      {-5, -5, {0, 0}},          // outside the window (a drag)
      {5000, 5000, {638, 199}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToDriver(c.x, c.y, wide), c.want) << c.x << ", " << c.y;
  }
  const Rect tall{0, 200, 800, 600};  // an 800 x 1000 window; bars above and below
  EXPECT_EQ(WindowToDriver(0, 100, tall), (DriverPoint{0, 0}));
  EXPECT_EQ(WindowToDriver(799, 200 + 599, tall), (DriverPoint{638, 199}));
  EXPECT_EQ(WindowToDriver(799, 950, tall), (DriverPoint{638, 199}));
  EXPECT_EQ(WindowToDriver(10, 10, Rect{}), (DriverPoint{0, 0}));
}

TEST(WindowToDriver, EveryScreenPixelIsReachedInOrder) {
  const Rect r = DestinationRect(1000, 700);
  int last_x = -2;
  for (int x = r.x; x < r.x + r.w; ++x) {
    int dx = WindowToDriver(x, r.y, r).x;
    ASSERT_TRUE(dx == last_x || dx == last_x + 2) << x;
    last_x = dx;
  }
  EXPECT_EQ(last_x, 638);
  int last_y = -1;
  for (int y = r.y; y < r.y + r.h; ++y) {
    int dy = WindowToDriver(r.x, y, r).y;
    ASSERT_TRUE(dy == last_y || dy == last_y + 1) << y;
    last_y = dy;
  }
  EXPECT_EQ(last_y, 199);
}

TEST(InitialWindowSize, LargestThatFits) {
  struct Case {
    int w, h;
    Size want;
  };
  const Case cases[] = {
      {1280, 1024, {1280, 960}}, {1920, 1050, {1280, 960}}, {1279, 1000, {960, 720}},
      {1280, 959, {960, 720}},   {960, 720, {960, 720}},    {800, 600, {640, 480}},
      {600, 400, {640, 480}},  // nothing fits: the smallest
  };
  for (const Case& c : cases) EXPECT_EQ(InitialWindowSize(c.w, c.h), c.want) << c.w << " x " << c.h;
}

}  // namespace
}  // namespace hosts
