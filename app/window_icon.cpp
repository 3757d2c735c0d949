/*
 * Turns PNG bytes into ARGB pixels through libpng's two-step simplified read, header first and
 * pixels second, and hands out the PNG embedded at build time as input for it.
 */
#include "app/window_icon.h"

#include <png.h>

#include <cstddef>

namespace app {

// Made at build time from rolo-plumo.png (window_icon.cmake).
extern const unsigned char kProgramIconPng[];
extern const std::size_t kProgramIconPngSize;

namespace {

constexpr png_uint_32 kMostSide = 1024;

}  // namespace

std::optional<Icon> DecodeIcon(std::span<const unsigned char> png, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png.empty()) {
    error = "no bytes";
    return std::nullopt;
  }
  if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) {
    error = image.message;
    return std::nullopt;
  }
  // Only the header has been read here, so the size is bounded before the pixel buffer is
  // allocated: at most 1024 x 1024 x 4 bytes, 4 MiB.
  if (image.width > kMostSide || image.height > kMostSide) {
    error = "the picture is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            ", larger than an icon";
    // libpng frees its read state when a read fails or finishes; leaving between the two steps
    // must do it by hand.
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
    error = image.message;
    return std::nullopt;
  }
  Icon icon;
  icon.width = static_cast<int>(image.width);
  icon.height = static_cast<int>(image.height);
  icon.argb.reserve(rgba.size() / 4);
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // Bytes 10 20 30 FF (R, G, B, A) become 0xFF102030; widening first keeps the alpha shift out
    // of int's sign bit.
    icon.argb.push_back(uint32_t{rgba[i + 3]} << 24 | uint32_t{rgba[i]} << 16 |
                        uint32_t{rgba[i + 1]} << 8 | uint32_t{rgba[i + 2]});
  }
  return icon;
}

std::span<const unsigned char> ProgramIconPng() {
  return {kProgramIconPng, kProgramIconPngSize};
}

}  // namespace app
