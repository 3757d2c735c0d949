/*
 * Converts between a Picture and the bytes of an image file. EncodeImageFile writes the fields in
 * file order and relies on the caller for the size limits, while DecodeImageFile tests each length
 * before it reads what that length covers. Both go through the same low-byte-first word helpers.
 */
#include "tools/make_data/image_file_codec.h"

namespace make_data {
namespace {

// Low byte first: 1004, which is 0x03EC, is stored as EC 03. Bits above the sixteenth are dropped.
void PutWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value & 0xFF));
  out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// The caller must have checked that `at + 1` is inside the span.
unsigned GetWord(std::span<const uint8_t> bytes, size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

DecodeResult Damaged(std::string message) {
  DecodeResult result;
  result.error = std::move(message);
  return result;
}

}  // namespace

std::vector<uint8_t> EncodeImageFile(const Picture& picture) {
  const size_t pixel_count = static_cast<size_t>(picture.width) * picture.height;
  std::vector<uint8_t> out;
  out.reserve(kImageHeaderBytes + 4 + pixel_count);
  out.push_back(kImageKind);
  PutWord(out, 0);  // segment: the game ignores it
  PutWord(out, 0);  // offset: likewise
  // The length counts the two size words as well as the pixels: a 16 x 16 picture gives 260 here,
  // a width field of 128 and a file of 267 bytes.
  PutWord(out, static_cast<unsigned>(4 + pixel_count));
  PutWord(out, static_cast<unsigned>(picture.width * 8));
  PutWord(out, static_cast<unsigned>(picture.height));
  out.insert(out.end(), picture.pixels.begin(), picture.pixels.begin() + pixel_count);
  return out;
}

DecodeResult DecodeImageFile(std::span<const uint8_t> bytes) {
  if (bytes.size() < kImageHeaderBytes) {
    return Damaged("shorter than the 7-byte header (" + std::to_string(bytes.size()) + " bytes)");
  }
  const size_t data_bytes = GetWord(bytes, 5);
  // The sizes are unsigned, so this subtraction depends on the header check above it.
  if (bytes.size() - kImageHeaderBytes < data_bytes) {
    return Damaged("the header announces " + std::to_string(data_bytes) +
                   " data bytes but the file holds " +
                   std::to_string(bytes.size() - kImageHeaderBytes));
  }
  if (data_bytes < 4) {
    return Damaged("the data (" + std::to_string(data_bytes) +
                   " bytes) is too short for a picture header");
  }
  const std::span<const uint8_t> data = bytes.subspan(kImageHeaderBytes, data_bytes);
  // The division drops a remainder: a field of 130 gives width 16, and a field below 8 gives 0,
  // which is refused next.
  const int width = static_cast<int>(GetWord(data, 0) / 8);
  const int height = static_cast<int>(GetWord(data, 2));
  if (width == 0 || height == 0) {
    return Damaged("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                   " pixels");
  }
  const size_t pixel_count = static_cast<size_t>(width) * height;
  // Data bytes left over after the pixels are accepted and ignored; only too few are an error.
  if (4 + pixel_count > data_bytes) {
    return Damaged("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                   " needs " + std::to_string(4 + pixel_count) + " data bytes, the file has " +
                   std::to_string(data_bytes));
  }
  DecodeResult result;
  result.ok = true;
  result.picture.width = width;
  result.picture.height = height;
  result.picture.pixels.assign(data.begin() + 4, data.begin() + 4 + pixel_count);
  return result;
}

}  // namespace make_data
