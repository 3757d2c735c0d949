// Goldens are compared by their pixels, not their bytes: a golden another
// encoder wrote (here another zlib level) passes, a pixel off fails and is
// named, even one of the same colour under another index. The update switch
// rewrites only a golden whose pixels differ, and kwad_png_equal, the replay
// tests' comparison, judges the same files alike.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "hosts/headless/png_encoder.h"
#include "pc/palette.h"
#include "tests/support/files.h"
#include "tests/support/golden.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"

namespace test_support {
namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 20;

std::vector<uint8_t> Picture() {
  std::vector<uint8_t> indices(kWidth * kHeight);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7 % 256);
  return indices;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// The picture in the default palette as another encoder might write it: no
// compression at all, no row filters.
Bytes StoredPng(const std::vector<uint8_t>& indices, int width, int height) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    ADD_FAILURE() << "libpng could not encode the picture";
    return {};
  }
  png_set_write_fn(png, &out, AppendBytes, nullptr);
  png_set_compression_level(png, 0);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    const pc::Rgb8 c = pc::ToRgb8(pc::kDefaultPalette[i]);
    colours[i] = {c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, &indices[static_cast<size_t>(y * width)]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes Encoded(const std::vector<uint8_t>& indices) {
  Bytes bytes;
  std::string error;
  EXPECT_TRUE(hosts::headless::EncodeIndexedPng(indices, kWidth, kHeight, &bytes, &error)) << error;
  return bytes;
}

// The picture with pixel (5, 3) changed to `index`.
std::vector<uint8_t> WithPixel(uint8_t index) {
  std::vector<uint8_t> indices = Picture();
  indices[3 * kWidth + 5] = index;
  return indices;
}

// As kwad_png_equal's exit status says it.
enum Verdict { kSame = 0, kDiffers = 1, kUnreadable = 2 };

struct GoldenCase {
  const char* what;
  Bytes golden;
  Verdict verdict;
  const char* said;  // in the failure
};

std::vector<GoldenCase> Cases() {
  // Pixel (5, 3) is index 195; 16 and 0, the first pixel's, are both black
  // in the default palette.
  std::vector<uint8_t> black = Picture();
  black[0] = 16;
  return {
      {"the same pixels in other bytes", StoredPng(Picture(), kWidth, kHeight), kSame, ""},
      {"one pixel off", StoredPng(WithPixel(20), kWidth, kHeight), kDiffers,
       "first difference at pixel (5, 3): index 20 (#383838) and index 195 (#004130)"},
      {"the same colour under another index", StoredPng(black, kWidth, kHeight), kDiffers,
       "first difference at pixel (0, 0): index 16 (#000000) and index 0 (#000000)"},
      {"another size", StoredPng(Picture(), kWidth, kHeight - 1), kDiffers,
       "sizes differ: 32x19 and 32x20"},
      {"not a PNG", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, kUnreadable,
       "it cannot be read: "},
  };
}

TEST(Golden, ComparesPixelsNotBytes) {
  ASSERT_NE(StoredPng(Picture(), kWidth, kHeight), Encoded(Picture()));  // other bytes indeed
  for (const GoldenCase& c : Cases()) {
    TempDir dir;
    WriteBytes(dir / "golden.png", c.golden);
    const ::testing::AssertionResult result =
        PictureMatchesGolden(Picture(), kWidth, kHeight, dir / "golden.png");
    // What a failure keeps of the drawing, named after the golden.
    std::filesystem::remove(std::filesystem::temp_directory_path() / "kwad-drawn-golden.png");
    EXPECT_EQ(static_cast<bool>(result), c.verdict == kSame) << c.what << ": " << result.message();
    EXPECT_NE(std::string(result.message()).find(c.said), std::string::npos)
        << c.what << ": " << result.message();
    EXPECT_EQ(ReadBytes(dir / "golden.png"), c.golden) << c.what << ": the golden was changed";
  }
}

// Rewritten only when its pixels differ, so an encoder's update leaves the
// committed goldens alone.
TEST(Golden, TheUpdateSwitchWritesOnlyAGoldenThatShowsOtherPixels) {
  ASSERT_EQ(setenv("KWAD_UPDATE_GOLDENS", "1", 1), 0);
  for (const GoldenCase& c : Cases()) {
    TempDir dir;
    WriteBytes(dir / "golden.png", c.golden);
    EXPECT_TRUE(PictureMatchesGolden(Picture(), kWidth, kHeight, dir / "golden.png")) << c.what;
    EXPECT_EQ(ReadBytes(dir / "golden.png"), c.verdict == kSame ? c.golden : Encoded(Picture()))
        << c.what;
  }
  TempDir dir;
  EXPECT_TRUE(PictureMatchesGolden(Picture(), kWidth, kHeight, dir / "new.png"));
  EXPECT_EQ(ReadBytes(dir / "new.png"), Encoded(Picture()));
  unsetenv("KWAD_UPDATE_GOLDENS");
  EXPECT_TRUE(PictureMatchesGolden(Picture(), kWidth, kHeight, dir / "new.png"));
}

TEST(PngEqual, JudgesThePixelsAsTheGoldensDo) {
  TempDir dir;
  WriteBytes(dir / "drawn.png", Encoded(Picture()));
  for (const GoldenCase& c : Cases()) {
    WriteBytes(dir / "golden.png", c.golden);
    const RunResult run = RunTool(
        KWAD_PNG_EQUAL, {(dir / "golden.png").string(), (dir / "drawn.png").string()}, dir.path());
    EXPECT_EQ(run.exit_code, c.verdict) << c.what << ": " << run.errors;
    if (c.verdict == kDiffers) {
      EXPECT_NE(run.errors.find(c.said), std::string::npos) << c.what << ": " << run.errors;
    }
  }
}

}  // namespace
}  // namespace test_support
