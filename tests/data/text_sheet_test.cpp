// kwad-text-sheet run on the real data, as the text-sheet target runs it: the
// committed docs/texts.png is its picture, the picture has the monitor's
// shape, it shows the banners exactly as the game draws them, and bad input
// writes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/indexed_png.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"

namespace {

namespace fs = std::filesystem;
using test_support::IndexedPng;
using test_support::ReadIndexedPng;

const fs::path kDataDir = KWAD_DATA_DIR;
const fs::path kSourceDir = KWAD_SOURCE_DIR;
constexpr int kWidth = 320, kHeight = 200;
constexpr int kSheetWidth = 1280, kSheetHeight = 960;

using Rows = std::vector<std::vector<uint8_t>>;

// The rows of each run of rows that hold anything but black, top first.
std::vector<Rows> InkBands(const Rows& rows) {
  std::vector<Rows> bands;
  bool in_band = false;
  for (const auto& row : rows) {
    const bool ink = std::any_of(row.begin(), row.end(), [](uint8_t p) { return p != 0; });
    if (ink && !in_band) bands.emplace_back();
    if (ink) bands.back().push_back(row);
    in_band = ink;
  }
  return bands;
}

Rows RowsOf(const IndexedPng& png) {
  Rows rows;
  for (int y = 0; y < png.height; ++y) {
    const auto first = png.indices.begin() + y * png.width;
    rows.emplace_back(first, first + png.width);
  }
  return rows;
}

class TextSheetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new test_support::TempDir;
    const test_support::RunResult run = test_support::RunTool(
        KWAD_TEXT_SHEET, {kDataDir.string(), (*out_ / "texts.png").string()}, out_->path());
    ASSERT_EQ(run.exit_code, 0) << run.errors;
  }
  static void TearDownTestSuite() {
    delete out_;
    out_ = nullptr;
  }
  static fs::path Sheet() { return *out_ / "texts.png"; }

  static test_support::TempDir* out_;
};

test_support::TempDir* TextSheetTest::out_ = nullptr;

TEST_F(TextSheetTest, DocsPictureIsTheSheetOfTheCurrentData) {
  EXPECT_EQ(test_support::ReadBytes(Sheet()),
            test_support::ReadBytes(kSourceDir / "docs/texts.png"))
      << "docs/texts.png is out of date: cmake --build <dir> --target text-sheet";
}

// 1280 x 960: each screen pixel 4 columns wide, and screen row y on output
// rows y * 960 / 200 .. (y + 1) * 960 / 200 - 1, so 4 or 5 whole rows.
// Folded back, the banners are row for row those of the replays' goldens.
TEST_F(TextSheetTest, ShowsTheScreenAtFourToThreeWithTheGamesOwnBanners) {
  const IndexedPng sheet = ReadIndexedPng(Sheet());
  ASSERT_EQ(sheet.width, kSheetWidth);
  ASSERT_EQ(sheet.height, kSheetHeight);
  Rows screen(kHeight, std::vector<uint8_t>(kWidth));
  int mismatches = 0;
  for (int y = 0; y < kHeight; ++y) {
    const int first = y * kSheetHeight / kHeight, end = (y + 1) * kSheetHeight / kHeight;
    ASSERT_TRUE(end - first == 4 || end - first == 5) << "row " << y;
    for (int x = 0; x < kWidth; ++x) {
      screen[y][x] = sheet.indices[first * kSheetWidth + 4 * x];
      for (int out_y = first; out_y < end; ++out_y) {
        for (int out_x = 4 * x; out_x < 4 * x + 4; ++out_x) {
          mismatches += sheet.indices[out_y * kSheetWidth + out_x] != screen[y][x];
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0) << "screen pixels that are not one colour throughout";

  const std::vector<Rows> shown = InkBands(screen);
  const struct {
    const char* golden;
    std::size_t band;  // which of its ink bands is the banner
  } banners[] = {{"game_over.png", 0}, {"bonus_round.png", 1}};
  for (const auto& banner : banners) {
    const std::vector<Rows> golden =
        InkBands(RowsOf(ReadIndexedPng(kSourceDir / "tests/replay/golden" / banner.golden)));
    ASSERT_GT(golden.size(), banner.band) << banner.golden;
    const Rows& want = golden[banner.band];
    const bool found = std::any_of(shown.begin(), shown.end(), [&](const Rows& band) {
      return std::search(band.begin(), band.end(), want.begin(), want.end()) != band.end();
    });
    EXPECT_TRUE(found) << "the banner of " << banner.golden << " is not on the sheet";
  }
}

// Bad usage, a missing file (the game would create a missing font) and a
// file the game stops on: a message, and the old picture stays as it was.
TEST(TextSheetRefusals, BadInputWritesNothing) {
  const struct {
    const char* what;
    const char* remove;
    const char* damage;
    bool bad_usage;
    int exit_code;
    const char* message;
  } cases[] = {
      {"no output named", nullptr, nullptr, true, 2, "usage: kwad-text-sheet DATA_DIR PNG_FILE"},
      {"missing font", "system1.fnt", nullptr, false, 1, "system1.fnt: no such file"},
      {"truncated frame", nullptr, "window.img", false, 1, "the game stopped: Bad file mode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::TempDir data(kDataDir);
    if (c.remove != nullptr) fs::remove(data / c.remove);
    if (c.damage != nullptr) {
      test_support::Bytes bytes = test_support::ReadBytes(data / c.damage);
      bytes.resize(20);
      test_support::WriteBytes(data / c.damage, bytes);
    }
    const test_support::TempDir scratch;
    const fs::path out = scratch / "texts.png";
    const test_support::Bytes old_picture = {'o', 'l', 'd'};
    test_support::WriteBytes(out, old_picture);
    std::vector<std::string> args = {data.path().string()};
    if (!c.bad_usage) args.push_back(out.string());
    const test_support::RunResult run =
        test_support::RunTool(KWAD_TEXT_SHEET, args, scratch.path());
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    EXPECT_EQ(test_support::ReadBytes(out), old_picture);
    if (c.remove != nullptr) {
      EXPECT_FALSE(fs::exists(data / c.remove)) << "the run made it";
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(scratch.path())) ++files;
    EXPECT_EQ(files, 1) << "a file was left beside the picture";
  }
}

}  // namespace
