#pragma once
// The text form of a picture (data/src/*.pic.txt):
//
//   # comment lines and blank lines are allowed before `pixels`
//   size WIDTH HEIGHT
//   legend C INDEX        one printable character C stands for palette INDEX
//   pixels
//   HEIGHT rows of exactly WIDTH legend characters
//
// Only blank lines may follow the last row. Anything else is an error naming
// the file and the line.

#include <string>
#include <string_view>

#include "tools/make_data/picture.h"

namespace make_data {

// The largest picture one ImageFile carries: its data length N = 4 + w*h is
// a 16-bit field, and so is the width field w*8.
inline constexpr int kMaxImageData = 65535;
inline constexpr int kMaxImageWidth = 65535 / 8;

// True when a w x h picture fits the ImageFile fields.
bool FitsImageFile(long long width, long long height);

struct PictureResult {
  bool ok = false;
  Picture picture;
  std::string error;  // "FILE:LINE: message" when !ok
};

PictureResult ParsePictureSource(std::string_view text, std::string_view file_name);

}  // namespace make_data
