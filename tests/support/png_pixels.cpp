/*
 * Decodes an 8-bit palette PNG into indices and colours through libpng, and compares two such
 * pictures pixel by pixel. DecodeIndexedPngFile loads the bytes and hands them to
 * DecodeIndexedPng, which checks the signature, lets Decode drive libpng over a Reader, then
 * checks the indices against the palette. Errors raised while libpng works leave their text in the
 * Reader and jump back into Decode. PixelDifference looks colours up without a range check, so it
 * needs pictures that DecodeIndexedPng accepted.
 */
#include "tests/support/png_pixels.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace test_support {

namespace {

// Far more than any screen a test draws; a damaged header asks for no more.
constexpr size_t kMaxPixels = size_t{1} << 26;

// libpng's errors jump back to the setjmp in Decode; only C data lives in
// that frame, and the message is kept here.
struct Reader {
  // Borrowed from the caller's span, so those bytes must outlive the decoding.
  const uint8_t* data;
  size_t size;
  size_t at;
  char message[200];
};

void OnError(png_structp png, png_const_charp message) {
  auto* reader = static_cast<Reader*>(png_get_error_ptr(png));
  std::snprintf(reader->message, sizeof reader->message, "%s", message);
  // libpng requires that an error handler does not return, so this jump must stay the last step.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding to `at`, which could overflow; `at` never passes
  // `size`, so the subtraction cannot wrap.
  if (length > reader->size - reader->at) png_error(png, "the file ends too early");
  std::memcpy(out, reader->data + reader->at, length);
  reader->at += length;
}

// `rows` belongs to the caller because a longjmp runs no destructors: a vector declared in this
// frame after the setjmp would not be freed.
bool Decode(Reader* reader, IndexedPng* picture, std::vector<png_bytep>* rows) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, reader, OnError, OnWarning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(reader->message, sizeof reader->message, "out of memory");
    return false;
  }
  // Reached a second time, with 1, when OnError jumps. `png` and `info` are set before this point
  // and not changed until they are destroyed, so their values still hold here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, reader, ReadFromMemory);
  png_read_info(png, info);
  // With one byte per pixel, a row takes exactly `width` bytes and needs no conversion.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8) {
    png_error(png, "not an 8-bit palette PNG");
  }
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // The product is taken in 64 bits, as 65536 x 65536 would wrap to 0 in 32. It must be checked
  // before the pixels are allocated; 8192 x 8192 is just allowed.
  if (static_cast<uint64_t>(width) * height > kMaxPixels) png_error(png, "too large a picture");
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) == 0) png_error(png, "no palette");
  picture->palette.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    picture->palette[i] = {colours[i].red, colours[i].green, colours[i].blue};
  }
  // Lets png_read_image make all the passes of an interlaced file; libpng wants this before
  // png_read_update_info.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  picture->width = static_cast<int>(width);
  picture->height = static_cast<int>(height);
  picture->indices.assign(static_cast<size_t>(width) * height, 0);
  rows->resize(height);
  // The row pointers lead into `indices`, which must not be resized until the image is read.
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = &picture->indices[y * width];
  png_read_image(png, rows->data());
  // Reads on to the end chunk, so a file cut off after its pixels is refused too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

std::string Colour(const IndexedPng& picture, uint8_t index) {
  const std::array<uint8_t, 3>& c = picture.palette[index];
  // Exactly "#", six hex digits and the closing null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c[0], c[1], c[2]);
  return text;
}

}  // namespace

bool DecodeIndexedPng(std::span<const uint8_t> bytes, IndexedPng* picture, std::string* error) {
  *picture = IndexedPng{};
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
    *error = "not a PNG file";
    return false;
  }
  Reader reader{bytes.data(), bytes.size(), 0, {}};
  std::vector<png_bytep> rows;
  if (!Decode(&reader, picture, &rows)) {
    *error = reader.message;
    *picture = IndexedPng{};
    return false;
  }
  // A palette may have fewer than 256 colours: with 16, index 15 passes and 16 is refused. In a
  // picture 320 wide, i = 1603 is pixel (3, 5).
  for (size_t i = 0; i < picture->indices.size(); ++i) {
    if (picture->indices[i] < picture->palette.size()) continue;
    const size_t width = static_cast<size_t>(picture->width);
    *error = "pixel (" + std::to_string(i % width) + ", " + std::to_string(i / width) +
             ") has index " + std::to_string(picture->indices[i]) + ", past the palette's " +
             std::to_string(picture->palette.size()) + " colours";
    *picture = IndexedPng{};
    return false;
  }
  return true;
}

bool DecodeIndexedPngFile(const std::filesystem::path& path, IndexedPng* picture,
                          std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path.string() + ": cannot be opened";
    return false;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>()};
  if (!DecodeIndexedPng(bytes, picture, error)) {
    *error = path.string() + ": " + *error;
    return false;
  }
  return true;
}

std::string PixelDifference(const IndexedPng& a, const IndexedPng& b) {
  if (a.width != b.width || a.height != b.height) {
    return "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  }
  const size_t width = static_cast<size_t>(a.width);
  for (size_t i = 0; i < a.indices.size(); ++i) {
    const uint8_t ia = a.indices[i], ib = b.indices[i];
    // Index and colour must both match: two indices of the same colour still count as a
    // difference.
    if (ia == ib && a.palette[ia] == b.palette[ib]) continue;
    return "first difference at pixel (" + std::to_string(i % width) + ", " +
           std::to_string(i / width) + "): index " + std::to_string(ia) + " (" + Colour(a, ia) +
           ") and index " + std::to_string(ib) + " (" + Colour(b, ib) + ")";
  }
  return "";
}

}  // namespace test_support
