#include "tools/imgconv/png_io.h"

#include <png.h>

#include <algorithm>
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

// The PNG's bytes as libpng reads them; reading past the end is an error.
struct PngBytes {
  const uint8_t* data;
  size_t size;
  size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t length) {
  auto* in = static_cast<PngBytes*>(png_get_io_ptr(png));
  if (length > in->size - in->at) png_error(png, "the file ends too early");
  std::memcpy(out, in->data + in->at, length);
  in->at += length;
}

// A palette PNG's colours, copied out of libpng before its structures go.
struct PngPalette {
  bool present = false;  // the file is a palette PNG
  int count = 0;
  png_color colours[256] = {};
  png_byte alpha[256] = {};  // 255 past the tRNS entries
};

bool IsDefaultPalette(const PngPalette& palette) {
  for (int i = 0; i < palette.count; ++i) {
    const pc::Rgb8 entry = pc::ToRgb8(pc::kDefaultPalette[i]);
    const png_color& colour = palette.colours[i];
    if (colour.red != entry.r || colour.green != entry.g || colour.blue != entry.b) return false;
  }
  return true;
}

// Decodes the bytes into `picture`: a palette PNG's pixels as indices
// into `indices` and its colours into `palette`, any other PNG as RGBA.
// `message` receives libpng's text or ours. Returns 0 on success, 1 on a
// libpng error, 2 when too large.
int DecodePngBytes(PngBytes* file, PngPicture* picture, PngPalette* palette,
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
  png_set_read_fn(png, file, ReadPngBytes);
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

}  // namespace

bool DecodePng(std::span<const uint8_t> bytes, const std::string& name, PngPicture* picture,
               std::string* error) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    *error = name + " is not a PNG file";
    return false;
  }
  PngBytes in{bytes.data(), bytes.size(), 0};
  PngMessage message{};
  PngPalette palette;
  std::vector<png_bytep> rows;
  *picture = PngPicture{};
  const int result = DecodePngBytes(&in, picture, &palette, &rows, &message);
  if (result == 2) {
    *error = name + ": " + message.text;
    return false;
  }
  if (result != 0) {
    *error = name + " is a damaged PNG file: " + message.text;
    return false;
  }
  if (!palette.present) return true;
  std::string fault;
  if (!IndicesInsidePalette(*picture, palette, &fault)) {
    *error = name + " is a damaged PNG file: " + fault;
    return false;
  }
  ApplyPalette(palette, picture);
  return true;
}

}  // namespace imgconv
