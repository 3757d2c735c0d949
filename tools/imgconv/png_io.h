#pragma once
// PNG files through libpng: any PNG decoded from its bytes. (Written PNGs,
// palette PNGs of the default palette, come from hosts/headless.)

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/palette.h"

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

// Decodes a PNG file's bytes; `name` names it in messages. Refuses, before
// decoding the pixels, a picture of more pixels than an image file can
// carry, and after decoding a palette PNG with a pixel whose index lies past
// the end of its palette.
bool DecodePng(std::span<const uint8_t> bytes, const std::string& name, PngPicture* picture,
               std::string* error);

}  // namespace imgconv
