/*
 * Encodes palette indices as a PNG held in memory: libpng hands its output piece by piece to
 * AppendBytes, which adds it to the caller's vector. EncodeIndexedPng checks the sizes, makes
 * libpng's two structs, then writes header, palette and rows in that order and frees the structs
 * before it returns. A failure leaves the vector empty.
 */
#include "hosts/headless/png_encoder.h"

#include <png.h>

#include "pc/palette.h"

namespace hosts::headless {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// Given no flush function, libpng would use its own, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

}  // namespace

bool EncodeIndexedPng(std::span<const uint8_t> pixels, int width, int height,
                      std::vector<uint8_t>* out, std::string* error, int scale) {
  auto fail = [&](const char* why) {
    if (error != nullptr) *error = why;
    out->clear();
    return false;
  };
  if (width < 1 || height < 1 || scale < 1 ||
      pixels.size() < static_cast<std::size_t>(width) * height) {
    return fail("no picture to encode");
  }
  out->clear();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return fail("out of memory");
  }
  const int out_width = width * scale;
  std::vector<png_byte> row(static_cast<std::size_t>(out_width));
  // libpng reports an error by jumping back to here. row is built before this point, so the jump
  // does not skip its destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail("libpng could not encode the picture");
  }
  png_set_write_fn(png, out, AppendBytes, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(out_width),
               static_cast<png_uint_32>(height * scale), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    const pc::Rgb8 c = pc::ToRgb8(pc::kDefaultPalette[i]);
    colours[i] = {c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // At scale 3, x of 0 to 2 all read pixel 0, and the finished row is then written 3 times.
    for (int x = 0; x < out_width; ++x) row[x] = pixels[y * width + x / scale];
    for (int repeat = 0; repeat < scale; ++repeat) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool EncodeScreenPng(const pc::Screen::Pixels& pixels, std::vector<uint8_t>* png,
                     std::string* error) {
  return EncodeIndexedPng(pixels, pc::kScreenWidth, pc::kScreenHeight, png, error);
}

}  // namespace hosts::headless
