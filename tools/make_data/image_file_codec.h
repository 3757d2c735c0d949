#pragma once
// The ImageFile the game reads: a 7-byte header (kind 0xFD, segment, offset,
// data length N; 16-bit words little-endian) and N data bytes beginning with
// an ImageBlock (width x 8, height, then the pixels row by row).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/make_data/picture.h"

namespace make_data {

inline constexpr int kImageHeaderBytes = 7;
inline constexpr uint8_t kImageKind = 0xFD;

// The bytes of a one-picture file, 11 + w*h long. The picture must fit
// (FitsImageFile).
std::vector<uint8_t> EncodeImageFile(const Picture& picture);

struct DecodeResult {
  bool ok = false;
  Picture picture;
  std::string error;  // what is wrong with the file when !ok
};

// Reads the first picture of a file as the game does (bytes after 7 + N are
// ignored; width = width field / 8) and refuses a damaged one.
DecodeResult DecodeImageFile(std::span<const uint8_t> bytes);

}  // namespace make_data
