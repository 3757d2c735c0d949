#include "tools/imgconv/png_io.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/make_data/picture_source.h"

namespace imgconv {
namespace {

// libpng reports errors through a callback that must not return; it jumps
// back to the setjmp in the reading or writing function. Only C data lives
// in those frames between setjmp and the jump.
struct PngMessage {
  char text[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngMessage*>(png_get_error_ptr(png));
  std::snprintf(out->text, sizeof out->text, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool IsDefaultPalette(png_const_colorp palette, int count) {
  for (int i = 0; i < count; ++i) {
    const platform::Rgb8 entry = platform::ToRgb8(platform::kDefaultPalette[i]);
    if (palette[i].red != entry.r || palette[i].green != entry.g || palette[i].blue != entry.b) {
      return false;
    }
  }
  return true;
}

// Decodes the open file into `picture`; `message` receives libpng's text
// or ours. Returns 0 on success, 1 on a libpng error, 2 when too large.
int DecodePng(std::FILE* file, PngPicture* picture, std::vector<png_bytep>* rows,
              PngMessage* message) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
  if (png == nullptr) return 1;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return 1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!make_data::FitsImageFile(width, height)) {
    std::snprintf(message->text, sizeof message->text,
                  "%u x %u pixels is too large for an image file (4 + width * height must be at "
                  "most %d)",
                  static_cast<unsigned>(width), static_cast<unsigned>(height),
                  make_data::kMaxImageData);
    png_destroy_read_struct(&png, &info, nullptr);
    return 2;
  }
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);

  const int colour_type = png_get_color_type(png, info);
  const int bit_depth = png_get_bit_depth(png, info);
  png_colorp palette = nullptr;
  int palette_size = 0;
  if (colour_type == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &palette, &palette_size);
  picture->default_palette = colour_type == PNG_COLOR_TYPE_PALETTE && palette_size <= 256 &&
                             IsDefaultPalette(palette, palette_size);
  if (picture->default_palette) {
    picture->transparent_index.assign(256, false);
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr) != 0) {
      for (int i = 0; i < alpha_count && i < 256; ++i)
        picture->transparent_index[i] = alpha[i] == 0;
    }
    if (bit_depth < 8) png_set_packing(png);
  } else {
    if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(png);
    if (bit_depth == 16) png_set_strip_16(png);
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
      png_set_gray_to_rgb(png);
    }
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  const size_t row_bytes = png_get_rowbytes(png, info);
  const size_t expected = picture->default_palette ? width : width * 4u;
  if (row_bytes != expected) {
    std::snprintf(message->text, sizeof message->text, "unsupported PNG pixel layout");
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
  }
  std::vector<uint8_t>& pixels = picture->default_palette ? picture->indices : picture->rgba;
  pixels.assign(row_bytes * height, 0);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = pixels.data() + y * row_bytes;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}

int EncodePng(std::FILE* file, int width, int height, const std::vector<uint8_t>& indices,
              const std::vector<png_color>& palette, PngMessage* message) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, message, OnPngError, OnPngWarning);
  if (png == nullptr) return 1;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return 1;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return 1;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, indices.data() + static_cast<size_t>(y) * width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return 0;
}

}  // namespace

bool ReadPng(const std::filesystem::path& path, PngPicture* picture, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = "cannot read " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  png_byte signature[8] = {};
  const size_t got = std::fread(signature, 1, sizeof signature, file);
  if (got != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0) {
    std::fclose(file);
    *error = path.string() + " is not a PNG file";
    return false;
  }
  std::rewind(file);
  PngMessage message{};
  std::vector<png_bytep> rows;
  const int result = DecodePng(file, picture, &rows, &message);
  std::fclose(file);
  if (result == 2) {
    *error = path.string() + ": " + message.text;
    return false;
  }
  if (result != 0) {
    *error = path.string() + " is a damaged PNG file: " + message.text;
    return false;
  }
  return true;
}

bool WriteDefaultPalettePng(const std::filesystem::path& path, int width, int height,
                            const std::vector<uint8_t>& indices, std::string* error) {
  std::vector<png_color> palette(256);
  for (int i = 0; i < 256; ++i) {
    const platform::Rgb8 entry = platform::ToRgb8(platform::kDefaultPalette[i]);
    palette[i] = {entry.r, entry.g, entry.b};
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = std::strerror(errno);
    return false;
  }
  PngMessage message{};
  const int result = EncodePng(file, width, height, indices, palette, &message);
  const bool closed = std::fclose(file) == 0;
  if (result != 0 || !closed) {
    *error = result != 0 ? std::string(message.text) : std::string(std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace imgconv
