#include "tests/support/indexed_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>

namespace test_support {

IndexedPng ReadIndexedPng(const std::filesystem::path& path) {
  IndexedPng picture;
  // Closed by its owner only: the read below may return twice (setjmp).
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> owner(std::fopen(path.c_str(), "rb"),
                                                        std::fclose);
  std::FILE* file = owner.get();
  if (file == nullptr) {
    ADD_FAILURE() << "cannot open " << path;
    return picture;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "cannot read " << path;
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_init_io(png, file);
  png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE &&
      png_get_bit_depth(png, info) == 8) {
    picture.width = static_cast<int>(png_get_image_width(png, info));
    picture.height = static_cast<int>(png_get_image_height(png, info));
    png_bytepp rows = png_get_rows(png, info);
    for (int y = 0; y < picture.height; ++y) {
      picture.indices.insert(picture.indices.end(), rows[y], rows[y] + picture.width);
    }
  } else {
    ADD_FAILURE() << path << " is not an 8-bit palette PNG";
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

}  // namespace test_support
