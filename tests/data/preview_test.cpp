// kwad-data-preview run on the real data, as the data-preview target runs it:
// the files it writes and their enlargement, its board against the replays'
// golden of the same board, its logo screen, and the inputs it refuses
// without writing anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pc/mouse_driver.h"
#include "pc/pointer.h"
#include "pc/screen.h"
#include "tests/support/files.h"
#include "tests/support/indexed_png.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"
#include "tools/make_data/image_file_codec.h"

namespace {

using test_support::IndexedPng;
using test_support::ReadIndexedPng;

const std::filesystem::path kDataDir = KWAD_DATA_DIR;
const std::filesystem::path kFirstBoardGolden =
    std::filesystem::path(KWAD_SOURCE_DIR) / "tests/replay/golden/first_board.png";

// One run at scale 1 and one at scale 2, shared by the tests that only read.
class DataPreviewTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (int scale : {1, 2}) {
      auto& out = scale == 1 ? at_1_ : at_2_;
      out = std::make_unique<test_support::TempDir>();
      const test_support::RunResult run = test_support::RunTool(
          KWAD_DATA_PREVIEW, {kDataDir.string(), out->path().string(), std::to_string(scale)},
          out->path());
      ASSERT_EQ(run.exit_code, 0) << run.errors;
    }
  }
  static void TearDownTestSuite() {
    at_1_.reset();
    at_2_.reset();
  }

  static std::unique_ptr<test_support::TempDir> at_1_;
  static std::unique_ptr<test_support::TempDir> at_2_;
};

std::unique_ptr<test_support::TempDir> DataPreviewTest::at_1_;
std::unique_ptr<test_support::TempDir> DataPreviewTest::at_2_;

TEST_F(DataPreviewTest, WritesEveryScreenAtItsSizeAndEnlargesItPixelByPixel) {
  const struct {
    const char* name;
    int width, height;
  } files[] = {{"logo.png", 320, 200},         {"board.png", 320, 200},
               {"window_8x15.png", 38, 52},    {"window_29x24.png", 59, 61},
               {"window_100x60.png", 130, 97}, {"window_200x120.png", 230, 157},
               {"pictures.png", 240, 140}};
  int written = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(at_1_->path())) {
    ++written;
  }
  EXPECT_EQ(written, 7);
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    const IndexedPng small = ReadIndexedPng(*at_1_ / file.name);
    const IndexedPng large = ReadIndexedPng(*at_2_ / file.name);
    ASSERT_EQ(small.width, file.width);
    ASSERT_EQ(small.height, file.height);
    ASSERT_EQ(large.width, 2 * file.width);
    ASSERT_EQ(large.height, 2 * file.height);
    int mismatches = 0;
    for (int y = 0; y < large.height; ++y) {
      for (int x = 0; x < large.width; ++x) {
        mismatches +=
            large.indices[y * large.width + x] != small.indices[(y / 2) * small.width + x / 2];
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// The first board of a run at midnight is the one the first_board replay
// saves at its first poll, with the pointer at its starting place. The
// preview outlines its largest group, these 18 blue blocks, and the click
// hides the pointer.
TEST_F(DataPreviewTest, BoardIsTheReplaysFirstBoardWithItsLargestGroupOutlined) {
  const std::pair<int, int> group[] = {{1, 2},  {3, 2}, {5, 2}, {6, 2}, {1, 3}, {2, 3},
                                       {3, 3},  {4, 3}, {6, 3}, {7, 3}, {8, 3}, {9, 3},
                                       {10, 3}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {9, 4}};
  pc::Screen expected;
  const IndexedPng golden = ReadIndexedPng(kFirstBoardGolden);
  ASSERT_EQ(golden.indices.size(), expected.pixels().size());
  std::copy(golden.indices.begin(), golden.indices.end(), expected.WritablePixels().begin());
  // A cell's outline is the white 19 x 17 box at its origin, on a 20 x 18
  // pitch from (1, 12).
  for (const auto& [column, row] : group) {
    const int x = 20 * (column - 1) + 1;
    const int y = 18 * (row - 1) + 12;
    expected.Line(x, y, x + 18, y + 16, 15, pc::LineKind::kBox);
  }

  // Where the golden shows the arrow, the board cannot be seen.
  pc::Screen grey;
  grey.Line(0, 0, 319, 199, 7, pc::LineKind::kFilledBox);
  pc::MouseDriver mouse;
  int16_t ax = 1, bx = 0, cx = 0, dx = 0;  // function 1: show the pointer
  mouse.Interrupt(ax, bx, cx, dx);
  const pc::Screen::Pixels arrow = pc::ComposeDisplay(grey, mouse);

  const IndexedPng board = ReadIndexedPng(*at_1_ / "board.png");
  ASSERT_EQ(board.indices.size(), expected.pixels().size());
  int compared = 0, mismatches = 0;
  for (std::size_t i = 0; i < board.indices.size(); ++i) {
    if (arrow[i] != 7) continue;
    ++compared;
    if (board.indices[i] != expected.pixels()[i] && mismatches++ == 0) {
      ADD_FAILURE() << "first difference at (" << i % 320 << ", " << i / 320
                    << "): " << int{board.indices[i]} << " instead of "
                    << int{expected.pixels()[i]};
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_GT(compared, 63800);  // all but the arrow
}

// The logo at (70, 40); below it only the white ink of the credit line on
// row 130 and the six rows under it; black everywhere else.
TEST_F(DataPreviewTest, LogoScreenShowsTheLogoAndTheCreditLine) {
  const make_data::DecodeResult logo =
      make_data::DecodeImageFile(test_support::ReadBytes(kDataDir / "zuzulogo.img"));
  ASSERT_TRUE(logo.ok) << logo.error;
  const IndexedPng screen = ReadIndexedPng(*at_1_ / "logo.png");
  ASSERT_EQ(screen.width, 320);
  int ink = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint8_t pixel = screen.indices[y * 320 + x];
      const int lx = x - 70, ly = y - 40;
      if (lx >= 0 && ly >= 0 && lx < logo.picture.width && ly < logo.picture.height) {
        ASSERT_EQ(pixel, logo.picture.At(lx, ly)) << "logo pixel (" << lx << ", " << ly << ")";
      } else if (y >= 130 && y < 137 && pixel == 15) {
        ++ink;
      } else {
        ASSERT_EQ(pixel, 0) << "at (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_GT(ink, 100);  // 32 characters of the credit line
}

// A missing file is named, a damaged one stops the game with its error; in
// both cases no PNG folder is made and the data folder is left as it was
// (the game would create a missing font).
TEST(DataPreviewRefusals, BadDataWritesNothingAndChangesNoFile) {
  const struct {
    const char* what;
    const char* remove;
    const char* damage;
    const char* message;
  } cases[] = {
      {"missing font", "system1.fnt", nullptr, "system1.fnt: no such file"},
      {"missing block", "GREEN.img", nullptr, "GREEN.img: no such file"},
      {"truncated block", nullptr, "RED.img", "the game stopped: Bad file mode at 0301:0000"},
      {"truncated frame", nullptr, "window.img", "the game stopped: Bad file mode at 0301:0000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir data(kDataDir);
    if (c.remove != nullptr) std::filesystem::remove(data / c.remove);
    if (c.damage != nullptr) {
      test_support::Bytes bytes = test_support::ReadBytes(data / c.damage);
      bytes.resize(20);
      test_support::WriteBytes(data / c.damage, bytes);
    }
    std::vector<std::pair<std::string, test_support::Bytes>> before;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      before.emplace_back(entry.path().filename(), test_support::ReadBytes(entry.path()));
    }
    test_support::TempDir scratch;
    const std::filesystem::path out = scratch / "png";
    const test_support::RunResult run =
        test_support::RunTool(KWAD_DATA_PREVIEW, {data.path(), out}, scratch.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(out));
    std::vector<std::pair<std::string, test_support::Bytes>> after;
    for (const auto& entry : std::filesystem::directory_iterator(data.path())) {
      after.emplace_back(entry.path().filename(), test_support::ReadBytes(entry.path()));
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_TRUE(before == after) << "the data folder changed";
  }
}

TEST(DataPreviewRefusals, BadUsageExitsWithTwo) {
  test_support::TempDir scratch;
  const std::string out = (scratch / "png").string();
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{kDataDir.string()}, "usage: kwad-data-preview DATA_DIR PNG_DIR [SCALE]"},
      {{kDataDir.string(), out, "2", "extra"}, "usage:"},
      {{kDataDir.string(), out, "0"}, "SCALE must be 1..8"},
      {{kDataDir.string(), out, "9"}, "SCALE must be 1..8"},
      {{kDataDir.string(), out, "two"}, "SCALE must be 1..8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const test_support::RunResult run =
        test_support::RunTool(KWAD_DATA_PREVIEW, c.args, scratch.path());
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
