// The committed data/ files: regenerated from data/src/ they must come out
// byte for byte the same, and they must have the shapes the game relies on.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "data/files.h"
#include "tests/support/files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"
#include "tools/make_data/data_set.h"
#include "tools/make_data/font_source.h"
#include "tools/make_data/image_file_codec.h"

namespace {

const std::filesystem::path kDataDir = KWAD_DATA_DIR;

make_data::Picture LoadPicture(const std::string& name) {
  const std::vector<uint8_t> bytes = test_support::ReadBytes(kDataDir / name);
  const make_data::DecodeResult decoded = make_data::DecodeImageFile(bytes);
  EXPECT_TRUE(decoded.ok) << name << ": " << decoded.error;
  // One picture per file, nothing after it: 11 + w*h bytes, N = 4 + w*h.
  EXPECT_EQ(bytes.size(), 11u + decoded.picture.pixels.size()) << name;
  if (!bytes.empty()) {
    EXPECT_EQ(bytes[0], 0xFD) << name;
  }
  return decoded.picture;
}

TEST(DataFiles, RegeneratedFromSourcesByteForByte) {
  test_support::TempDir out;
  const test_support::RunResult run = test_support::RunTool(
      KWAD_MAKE_DATA, {(kDataDir / "src").string(), out.path().string()}, out.path());
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  for (const make_data::DataFileEntry& entry : make_data::kDataFiles) {
    const std::string name(entry.output);
    ASSERT_TRUE(std::filesystem::exists(kDataDir / name)) << name << " is missing from data/";
    const std::vector<uint8_t> made = test_support::ReadBytes(out / name);
    const std::vector<uint8_t> committed = test_support::ReadBytes(kDataDir / name);
    if (made != committed) {
      size_t first = 0;
      while (first < made.size() && first < committed.size() && made[first] == committed[first]) {
        ++first;
      }
      ADD_FAILURE() << name << " differs from what data/src/ makes (" << made.size()
                    << " bytes made, " << committed.size()
                    << " committed, first difference at byte " << first
                    << "); run the make-data target";
    }
  }
  // Exactly the files the install and the page take (data/files.cmake), no
  // temporaries left behind.
  std::set<std::string> written;
  for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
    written.insert(entry.path().filename().string());
  }
  std::set<std::string> listed(data::kPictureFiles.begin(), data::kPictureFiles.end());
  listed.emplace(data::kFontFile);
  EXPECT_EQ(written, listed);
}

TEST(DataFiles, CellPicturesFillACellAndBlankIsBlack) {
  for (const char* name : {"RED.img", "BLUE.img", "GREEN.img", "YELLOW.img", "BLANK.img"}) {
    const make_data::Picture picture = LoadPicture(name);
    EXPECT_EQ(picture.width, 19) << name;
    EXPECT_EQ(picture.height, 17) << name;
  }
  const make_data::Picture blank = LoadPicture("BLANK.img");
  for (uint8_t pixel : blank.pixels) ASSERT_EQ(pixel, 0);
}

TEST(DataFiles, ColouredBlocksAreAllDifferent) {
  const char* names[] = {"RED.img", "BLUE.img", "GREEN.img", "YELLOW.img"};
  for (int a = 0; a < 4; ++a) {
    for (int b = a + 1; b < 4; ++b) {
      EXPECT_NE(LoadPicture(names[a]).pixels, LoadPicture(names[b]).pixels)
          << names[a] << " and " << names[b];
    }
  }
}

TEST(DataFiles, CursorLogoAndWindowSizes) {
  const make_data::Picture cursor = LoadPicture("CURSOR.img");
  EXPECT_EQ(cursor.width, 6);
  EXPECT_EQ(cursor.height, 8);
  const make_data::Picture logo = LoadPicture("zuzulogo.img");
  EXPECT_LE(logo.width, 180);
  EXPECT_LE(logo.height, 84);
  const make_data::Picture window = LoadPicture("window.img");
  EXPECT_GE(window.width, 39);
  EXPECT_GE(window.height, 41);
}

// The frame's edge pieces are one column (9) and one row (16) repeated to any
// size, so the frame only looks whole if its neighbours match them.
TEST(DataFiles, WindowEdgesRepeatSeamlessly) {
  const make_data::Picture window = LoadPicture("window.img");
  ASSERT_GE(window.width, 39);
  ASSERT_GE(window.height, 41);
  for (int x = 10; x <= 29; ++x) {
    for (int y = 0; y <= 40; ++y) {
      if (y > 15 && y < 25) continue;
      ASSERT_EQ(window.At(x, y), window.At(9, y)) << "column " << x << " row " << y;
    }
  }
  for (int y = 17; y <= 24; ++y) {
    for (int x = 0; x <= 38; ++x) {
      if (x > 8 && x < 30) continue;
      ASSERT_EQ(window.At(x, y), window.At(x, 16)) << "column " << x << " row " << y;
    }
  }
}

TEST(DataFiles, FontHasBlankControlCodesAndASpacingColumn) {
  const std::vector<uint8_t> font = test_support::ReadBytes(kDataDir / "system1.fnt");
  ASSERT_EQ(font.size(), static_cast<size_t>(make_data::kFontFileBytes));
  for (int k = 0; k < 256; ++k) {
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 5; ++c) {
        const uint8_t pixel = font[35 * k + 5 * r + c];
        ASSERT_LE(pixel, 1) << "glyph " << k;
        if (k < 32 || c == 4) {
          ASSERT_EQ(pixel, 0) << "glyph " << k << " row " << r << " col " << c;
        }
      }
    }
  }
  // Letters are there at all.
  int ink = 0;
  for (int i = 35 * 'A'; i < 35 * ('A' + 1); ++i) ink += font[i];
  EXPECT_GT(ink, 0);
}

// Lower case fills the x-height, rows 1..5, so that a letter left four rows
// tall (doubled "game" read as "gone") is caught; i and j keep their dots on
// row 0 above a gap. No two printable glyphs may be the same shape.
TEST(DataFiles, FontLowerCaseFillsItsXHeightAndGlyphsAreDistinct) {
  const std::vector<uint8_t> font = test_support::ReadBytes(kDataDir / "system1.fnt");
  ASSERT_EQ(font.size(), static_cast<size_t>(make_data::kFontFileBytes));
  const auto row_has_ink = [&](int glyph, int row) {
    for (int c = 0; c < 5; ++c) {
      if (font[static_cast<size_t>(35 * glyph + 5 * row + c)] != 0) return true;
    }
    return false;
  };
  for (int k = 'a'; k <= 'z'; ++k) {
    if (k != 'i' && k != 'j') {
      EXPECT_TRUE(row_has_ink(k, 1)) << "'" << static_cast<char>(k) << "' stops below row 1";
    }
    EXPECT_TRUE(row_has_ink(k, 5)) << "'" << static_cast<char>(k) << "' stops above row 5";
  }
  const auto glyph_at = [&](int k) { return font.begin() + 35 * k; };
  for (int a = '!'; a <= '~'; ++a) {
    for (int b = a + 1; b <= '~'; ++b) {
      EXPECT_FALSE(std::equal(glyph_at(a), glyph_at(a) + 35, glyph_at(b)))
          << "'" << static_cast<char>(a) << "' and '" << static_cast<char>(b) << "' look the same";
    }
  }
}

}  // namespace
