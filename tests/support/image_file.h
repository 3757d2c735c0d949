#pragma once
// ImageFiles made on the spot, byte by byte, independent of the code that
// reads or writes them: a 7-byte header (kind 0xFD, segment, offset, data
// length N; 16-bit words little-endian) and N data bytes, which begin with an
// ImageBlock (width x 8, height, then the pixels row by row).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/support/files.h"

namespace test_support {

// Pixel (x, y) of a picture.
using Ink = std::function<uint8_t(int x, int y)>;

// An ImageBlock of w x h pixels (width field w x 8), pixels row by row.
Bytes ImageBlockBytes(int w, int h, const Bytes& pixels);

// The header fields the game reads past; segment and offset 0 as our own
// tools write them.
struct HeaderFields {
  uint8_t kind = 0xFD;
  uint16_t segment = 0;
  uint16_t offset = 0;
};

// The header (N = data.size() unless `length` says otherwise) and the data.
Bytes ImageFileBytes(const Bytes& data, std::optional<uint16_t> length = std::nullopt,
                     HeaderFields fields = {});

// A well-formed file of one w x h picture, 11 + w x h bytes.
Bytes PictureFileBytes(int w, int h, const Bytes& pixels);
void WritePictureFile(const std::filesystem::path& path, int w, int h, const Ink& ink);

}  // namespace test_support
