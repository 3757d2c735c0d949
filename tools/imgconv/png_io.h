#pragma once
// PNG files through libpng: reading any PNG, writing a palette PNG with the
// default palette.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/palette.h"

namespace imgconv {

struct PngPicture {
  int width = 0;
  int height = 0;
  // Set when the file is a palette PNG whose palette is (a prefix of) the
  // default palette: `indices` then holds its pixels as they are, and
  // `transparent_index` marks the entries whose alpha is 0.
  bool default_palette = false;
  std::vector<uint8_t> indices;
  std::vector<bool> transparent_index;
  // Otherwise the pixels as 8-bit red, green, blue, alpha.
  std::vector<uint8_t> rgba;
};

// Reads a PNG. Refuses, before decoding the pixels, a picture of more pixels
// than an image file can carry, and after decoding a palette PNG with a pixel
// whose index lies past the end of its palette.
bool ReadPng(const std::filesystem::path& path, PngPicture* picture, std::string* error);

// Writes width x height palette indices as an 8-bit palette PNG with the
// 256 default colours; on failure `error` gets the reason.
bool WriteDefaultPalettePng(const std::filesystem::path& path, int width, int height,
                            const std::vector<uint8_t>& indices, std::string* error);

}  // namespace imgconv
