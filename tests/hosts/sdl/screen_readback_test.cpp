// A window's picture read back to the screen, as the window tests read
// their screenshots: exact at every window size, whole scales or not, with
// the window anywhere on the root.
#include "tests/hosts/sdl/screen_readback.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "hosts/common/presenter.h"

namespace hosts {
namespace {

// Colours that are the palette index itself.
std::array<uint32_t, 256> IndexColours() {
  std::array<uint32_t, 256> colours{};
  std::iota(colours.begin(), colours.end(), 0u);
  return colours;
}

// Every pixel differs from each of its neighbours, and from those a few
// pixels away, so a readback taken from the wrong span shows.
pc::Screen::Pixels Pattern() {
  pc::Screen::Pixels pixels{};
  for (int y = 0; y < pc::kScreenHeight; ++y) {
    for (int x = 0; x < pc::kScreenWidth; ++x) {
      pixels[static_cast<size_t>(y * pc::kScreenWidth + x)] = static_cast<uint8_t>(x * 7 + y * 13);
    }
  }
  return pixels;
}

TEST(ScreenReadback, ReadsBackExactlyWhatThePresenterDrew) {
  const pc::Screen::Pixels screen = Pattern();
  pc::ScreenChanges all;
  all.MarkAll();
  // Scales between 1x and 2x, whole and fractional ones above, a letterbox.
  const Size sizes[] = {{333, 249},  {479, 401}, {320, 240}, {640, 480},
                        {1280, 960}, {700, 525}, {1000, 600}};
  for (auto [w, h] : sizes) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    // The window at (13, 7) on a root with room around it.
    const Rect window{13, 7, w, h};
    const int root_w = w + 30, root_h = h + 20;
    std::vector<uint32_t> root(static_cast<size_t>(root_w * root_h), 0xEEEEu);
    const PixelTarget target{.pixels = &root[static_cast<size_t>(window.y * root_w + window.x)],
                             .pitch_px = root_w,
                             .w = w,
                             .h = h};
    Presenter(IndexColours()).Present(screen, all, {}, TextConsole{}, target);

    const ScreenReadback readback(window);
    int wrong = 0;
    for (int sy = 0; sy < pc::kScreenHeight; ++sy) {
      for (int sx = 0; sx < pc::kScreenWidth; ++sx) {
        const auto [x, y] = readback.At(sx, sy);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < root_w && y < root_h) << sx << "," << sy;
        wrong += root[static_cast<size_t>(y * root_w + x)] !=
                 screen[static_cast<size_t>(sy * pc::kScreenWidth + sx)];
      }
    }
    EXPECT_EQ(wrong, 0) << "screen pixels read back from the wrong place";
  }
}

}  // namespace
}  // namespace hosts
