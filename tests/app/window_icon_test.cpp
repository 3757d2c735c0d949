/*
 * Decodes PNG bytes into a window icon and checks the size, the packed pixels and the refusal of
 * bad input. The input is either the icon built into the program or small pictures that the Png
 * helper encodes on the spot, so no picture files are needed.
 */
#include "app/window_icon.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A PNG of `width` x `height` RGBA pixels, written by libpng.
std::vector<unsigned char> Png(int width, int height, const std::vector<unsigned char>& rgba) {
  // libpng wants the rest of the struct zeroed and the version set before any call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // This first pass only measures the encoded size, so that the buffer can be made to fit. The row
  // stride of 0 means rows packed without gaps.
  EXPECT_NE(png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr), 0);
  std::vector<unsigned char> bytes(size);
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr), 0);
  // The write has set size to the number of bytes it produced.
  bytes.resize(size);
  return bytes;
}

TEST(WindowIcon, BuiltInIconIsTheOpaque128PixelSquare) {
  std::string error;
  auto icon = app::DecodeIcon(app::ProgramIconPng(), error);
  ASSERT_TRUE(icon) << error;
  EXPECT_EQ(icon->width, 128);
  EXPECT_EQ(icon->height, 128);
  ASSERT_EQ(icon->argb.size(), 128u * 128u);
  // Alpha is the top byte of each pixel; 0xFF there means fully opaque.
  for (uint32_t pixel : icon->argb) ASSERT_EQ(pixel >> 24, 0xFFu);
}

// The input bytes run red, green, blue, alpha, and alpha moves to the top: 11 22 33 44 becomes
// 0x44112233. The second pixel of the first row comes next, before the second row.
TEST(WindowIcon, PixelsAreArgbRowByRow) {
  // Two rows of two: every channel of every pixel distinct.
  const std::vector<unsigned char> rgba = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                                           0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01};
  std::string error;
  auto icon = app::DecodeIcon(Png(2, 2, rgba), error);
  ASSERT_TRUE(icon) << error;
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->height, 2);
  EXPECT_EQ(icon->argb, (std::vector<uint32_t>{0x44112233, 0x88556677, 0xCC99AABB, 0x01DDEEF0}));
}

// The last row is a sound PNG, refused for its width of 1025 alone.
TEST(WindowIcon, BadBytesAreRefusedWithAReason) {
  const auto built_in = app::ProgramIconPng();
  std::vector<unsigned char> cut(built_in.begin(), built_in.begin() + built_in.size() / 2);
  std::vector<unsigned char> damaged(built_in.begin(), built_in.end());
  damaged[damaged.size() / 2] ^= 0xFF;  // inside the pixel data: its checksum fails
  const std::string text = "not a picture";
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"text", {text.begin(), text.end()}},
      {"cut short", cut},
      {"damaged", damaged},
      {"too large", Png(1025, 1, std::vector<unsigned char>(1025 * 4, 0x80))},
  };
  for (const Case& c : cases) {
    // Fresh for each row, so a reason left by an earlier one cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(app::DecodeIcon(c.bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
