#include "tools/imgconv/png_io.h"

#include <png.h>

#include <algorithm>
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

// A palette PNG's colours, copied out of libpng before its structures go.
struct PngPalette {
  bool present = false;  // the file is a palette PNG
  int count = 0;
  png_color colours[256] = {};
  png_byte alpha[256] = {};  // 255 past the tRNS entries
};

bool IsDefaultPalette(const PngPalette& palette) {
  for (int i = 0; i < palette.count; ++i) {
    const platform::Rgb8 entry = platform::ToRgb8(platform::kDefaultPalette[i]);
    const png_color& colour = palette.colours[i];
    if (colour.red != entry.r || colour.green != entry.g || colour.blue != entry.b) return false;
  }
  return true;
}

// Decodes the open file into `picture`: a palette PNG's pixels as indices
// into `indices` and its colours into `palette`, any other PNG as RGBA.
// `message` receives libpng's text or ours. Returns 0 on success, 1 on a
// libpng error, 2 when too large.
int DecodePng(std::FILE* file, PngPicture* picture, PngPalette* palette,
              std::vector<png_bytep>* rows, PngMessage* message) {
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
  // Palette PNGs are read as indices, never expanded by libpng: it would
  // silently show an index past the palette as black.
  const bool palette_png = colour_type == PNG_COLOR_TYPE_PALETTE;
  if (palette_png) {
    palette->present = true;
    png_colorp colours = nullptr;
    if (png_get_PLTE(png, info, &colours, &palette->count) == 0) palette->count = 0;
    palette->count = std::clamp(palette->count, 0, 256);
    if (palette->count > 0) {
      std::memcpy(palette->colours, colours,
                  sizeof(png_color) * static_cast<size_t>(palette->count));
    }
    std::memset(palette->alpha, 255, sizeof palette->alpha);
    png_bytep alpha = nullptr;
    int alpha_count = 0;
    if (png_get_tRNS(png, info, &alpha, &alpha_count, nullptr) != 0 && alpha_count > 0) {
      std::memcpy(palette->alpha, alpha, static_cast<size_t>(std::min(alpha_count, 256)));
    }
    if (bit_depth < 8) png_set_packing(png);
  } else {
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
  const size_t expected = palette_png ? width : width * 4u;
  if (row_bytes != expected) {
    std::snprintf(message->text, sizeof message->text, "unsupported PNG pixel layout");
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
  }
  std::vector<uint8_t>& pixels = palette_png ? picture->indices : picture->rgba;
  pixels.assign(row_bytes * height, 0);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = pixels.data() + y * row_bytes;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return 0;
}

// An index past the palette makes the file invalid: libpng shows the pixel
// black, while the raw index is some other colour of the game's palette, so
// the file is refused rather than guessed at. Names the first such pixel,
// row by row.
bool IndicesInsidePalette(const PngPicture& picture, const PngPalette& palette,
                          std::string* error) {
  for (size_t i = 0; i < picture.indices.size(); ++i) {
    const int index = picture.indices[i];
    if (index < palette.count) continue;
    const size_t x = i % static_cast<size_t>(picture.width);
    const size_t y = i / static_cast<size_t>(picture.width);
    *error = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") has palette index " +
             std::to_string(index) + ", but the palette has only " + std::to_string(palette.count) +
             " colours";
    return false;
  }
  return true;
}

// Keeps the indices of a default-palette PNG; turns any other palette PNG's
// pixels into RGBA through its own colours.
void ApplyPalette(const PngPalette& palette, PngPicture* picture) {
  picture->default_palette = IsDefaultPalette(palette);
  if (picture->default_palette) {
    picture->transparent_index.assign(256, false);
    for (int i = 0; i < palette.count; ++i) picture->transparent_index[i] = palette.alpha[i] == 0;
    return;
  }
  picture->rgba.resize(picture->indices.size() * 4);
  for (size_t i = 0; i < picture->indices.size(); ++i) {
    const int index = picture->indices[i];
    const png_color& colour = palette.colours[index];
    uint8_t* p = &picture->rgba[i * 4];
    p[0] = colour.red;
    p[1] = colour.green;
    p[2] = colour.blue;
    p[3] = palette.alpha[index];
  }
  picture->indices.clear();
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
  PngPalette palette;
  std::vector<png_bytep> rows;
  *picture = PngPicture{};
  const int result = DecodePng(file, picture, &palette, &rows, &message);
  std::fclose(file);
  if (result == 2) {
    *error = path.string() + ": " + message.text;
    return false;
  }
  if (result != 0) {
    *error = path.string() + " is a damaged PNG file: " + message.text;
    return false;
  }
  if (!palette.present) return true;
  std::string fault;
  if (!IndicesInsidePalette(*picture, palette, &fault)) {
    *error = path.string() + " is a damaged PNG file: " + fault;
    return false;
  }
  ApplyPalette(palette, picture);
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
