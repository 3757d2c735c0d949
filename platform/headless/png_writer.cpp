/*
 * Turns palette indices into an 8-bit palette PNG through libpng, and the screen writer hands its
 * fixed-size picture to the general one. Arguments are checked first, then the file is opened, the
 * header and palette go out, and each source row is widened once and written as often as the scale
 * asks.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/palette.h"

namespace platform::headless {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height,
                     const std::filesystem::path& path, std::string* error, int scale) {
  auto fail = [&](const std::string& why) {
    if (error != nullptr) *error = path.string() + ": " + why;
    return false;
  };
  // Checked before the file is opened, so a refused picture leaves an existing file untouched.
  // Surplus pixels are accepted and ignored.
  if (width < 1 || height < 1 || scale < 1 ||
      pixels.size() < static_cast<std::size_t>(width) * height) {
    return fail("no picture to write");
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return fail(std::strerror(errno));

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return fail("out of memory");
  }
  const int out_width = width * scale;
  // Built before setjmp, so the error return below still destroys it normally.
  std::vector<png_byte> row(static_cast<std::size_t>(out_width));
  // An error in a later libpng call jumps back here with a nonzero value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail("cannot write the PNG");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(out_width),
               static_cast<png_uint_32>(height * scale), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[256];
  for (int i = 0; i < 256; ++i) {
    const Rgb8 c = ToRgb8(kDefaultPalette[i]);
    colours[i] = {c.r, c.g, c.b};
  }
  png_set_PLTE(png, info, colours, 256);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // Integer division repeats columns: at scale 3, x = 0..2 read pixel 0 and x = 3..5 pixel 1.
    for (int x = 0; x < out_width; ++x) row[x] = pixels[y * width + x / scale];
    for (int repeat = 0; repeat < scale; ++repeat) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // FileCloser drops the result of fclose, so buffered data is flushed here while a failure can
  // still be reported.
  if (std::fflush(file.get()) != 0) return fail(std::strerror(errno));
  return true;
}

bool WriteScreenPng(const Screen::Pixels& pixels, const std::filesystem::path& path,
                    std::string* error, int scale) {
  return WriteIndexedPng(pixels, kScreenWidth, kScreenHeight, path, error, scale);
}

}  // namespace platform::headless
