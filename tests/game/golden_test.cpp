// A screen that no replay can stop at, compared with its golden PNG: the
// outlines of a group are drawn over by the redraw before the next poll.
// KWAD_UPDATE_GOLDENS=1 writes the golden anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "board/cell_key.h"
#include "game/machine.h"
#include "gfx/font.h"
#include "platform/headless/png_writer.h"
#include "tests/game/fixture.h"

namespace game {
namespace {

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GoldenScreenTest, SquareGroupOutlinedInItsOrder) {
  game_test::GameRig rig(0, KWAD_DATA_DIR);
  gfx::LoadFont(rig.pc, rig.run.font_table);
  // Red and blue alternating, and a green square at (5, 5)-(6, 6).
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r)
      rig.run.board(c, r) = static_cast<int16_t>(1 + (c + r) % 2);
  }
  for (auto [c, r] : {std::pair{5, 5}, {5, 6}, {6, 5}, {6, 6}}) rig.run.board(c, r) = 3;
  rig.run.mixup_available = 1;
  rig.run.moves_left = "yes";
  Step(rig.run, Stage::Redraw);
  rig.run.current_label = board::MakeCellKey(5, 5);
  Step(rig.run, Stage::SelectGroup);

  const std::filesystem::path actual = rig.dir.path() / "square_group.png";
  std::string error;
  ASSERT_TRUE(platform::headless::WriteScreenPng(rig.pc.screen.pixels(), actual, &error)) << error;
  const std::filesystem::path golden = std::filesystem::path(KWAD_GOLDEN_DIR) / "square_group.png";
  const char* update = std::getenv("KWAD_UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(ReadBytes(actual), ReadBytes(golden)) << "differs from " << golden;
}

}  // namespace
}  // namespace game
