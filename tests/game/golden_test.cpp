// Screens that no replay can stop at, each compared with its golden PNG in
// golden/. KWAD_UPDATE_GOLDENS=1 writes them anew.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "board/cell_key.h"
#include "game/machine.h"
#include "gfx/font.h"
#include "tests/support/game_rig.h"
#include "tests/support/golden.h"

namespace game {
namespace {

struct GoldenScreen {
  const char* name;  // golden/<name>.png
  // Brings a run on the real data, its font loaded, to the screen.
  std::function<void(Run&)> draw;
};

// The outlines of a group are drawn over by the redraw before the next poll.
void SquareGroupOutlinedInItsOrder(Run& run) {
  // Red and blue alternating, and a green square at (5, 5)-(6, 6).
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) run.board(c, r) = static_cast<int16_t>(1 + (c + r) % 2);
  }
  for (auto [c, r] : {std::pair{5, 5}, {5, 6}, {6, 5}, {6, 6}}) run.board(c, r) = 3;
  run.mixup_available = 1;
  run.moves_left = "yes";
  Step(run, Stage::Redraw);
  run.current_label = board::MakeCellKey(5, 5);
  Step(run, Stage::SelectGroup);
}

// Named in test output by its golden.
void PrintTo(const GoldenScreen& screen, std::ostream* out) {
  *out << screen.name;
}

const GoldenScreen kGoldenScreens[] = {
    {"square_group", SquareGroupOutlinedInItsOrder},
};

class GoldenScreenTest : public ::testing::TestWithParam<GoldenScreen> {};

TEST_P(GoldenScreenTest, MatchesItsGolden) {
  test_support::GameRig rig(0, KWAD_DATA_DIR);
  gfx::LoadFont(rig.pc, rig.run.font_table);
  GetParam().draw(rig.run);
  const std::filesystem::path golden =
      std::filesystem::path(KWAD_GOLDEN_DIR) / (std::string(GetParam().name) + ".png");
  EXPECT_TRUE(test_support::ScreenMatchesGolden(rig.pc.screen.pixels(), golden));
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenScreenTest, ::testing::ValuesIn(kGoldenScreens),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace game
