#pragma once
// PNG screens read back as what they show, to be compared by their pixels:
// their bytes change with the encoder (another zlib level, a libpng
// update) while the picture stays the same. An 8-bit palette PNG, as the
// headless host writes screens at any size, decoded to its indices and its
// colours; anything else is refused. Free of GoogleTest, for kwad_png_equal.

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace test_support {

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;                 // row by row
  std::vector<std::array<uint8_t, 3>> palette;  // red, green, blue
};

// False, saying why in `error`, for bytes that are not such a PNG or hold a
// pixel past the palette.
bool DecodeIndexedPng(std::span<const uint8_t> bytes, IndexedPng* picture, std::string* error);
bool DecodeIndexedPngFile(const std::filesystem::path& path, IndexedPng* picture,
                          std::string* error);

// Empty when the two show the same picture: the same index of the same
// colour at every pixel. Else what tells them apart first, "sizes differ:
// 320x200 and 640x400" or "first difference at pixel (3, 5): index 4
// (#aa0000) and index 12 (#ff5555)", `a` first.
std::string PixelDifference(const IndexedPng& a, const IndexedPng& b);

}  // namespace test_support
