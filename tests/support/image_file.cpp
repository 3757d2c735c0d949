/*
 * Builds picture files in memory from the inside out: pixels go into a block, the block into a
 * file with a header, and the result to disk. Sizes are not checked against the pixels given, so a
 * test can also build files that contradict themselves.
 */
#include "tests/support/image_file.h"

namespace test_support {
namespace {

// Low byte first; bits above the sixteenth are dropped. 0x1234 becomes 34 12.
void PutWord(Bytes& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

}  // namespace

Bytes ImageBlockBytes(int w, int h, const Bytes& pixels) {
  Bytes block;
  // A width of 19 is stored as 152, the bytes 98 00.
  PutWord(block, static_cast<unsigned>(w * 8));
  PutWord(block, static_cast<unsigned>(h));
  block.insert(block.end(), pixels.begin(), pixels.end());
  return block;
}

Bytes ImageFileBytes(const Bytes& data, std::optional<uint16_t> length, HeaderFields fields) {
  Bytes file = {fields.kind};
  PutWord(file, fields.segment);
  PutWord(file, fields.offset);
  // A given length is written as it is, even when it disagrees with the data that follows.
  PutWord(file, length.value_or(static_cast<uint16_t>(data.size())));
  file.insert(file.end(), data.begin(), data.end());
  return file;
}

Bytes PictureFileBytes(int w, int h, const Bytes& pixels) {
  return ImageFileBytes(ImageBlockBytes(w, h, pixels));
}

void WritePictureFile(const std::filesystem::path& path, int w, int h, const Ink& ink) {
  Bytes pixels;
  // Rows outside, columns inside, as the block stores them.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) pixels.push_back(ink(x, y));
  }
  WriteBytes(path, PictureFileBytes(w, h, pixels));
}

}  // namespace test_support
