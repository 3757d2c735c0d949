#pragma once
// The two conversions of kwad-imgconv. Each refuses to write over its input,
// writes through a temporary file and sets `error` on any failure, leaving
// no output behind.

#include <filesystem>
#include <string>

#include "tools/imgconv/png_io.h"
#include "tools/make_data/picture.h"

namespace imgconv {

// Palette indices for a PNG: taken as they are from a default-palette PNG,
// otherwise the nearest default colour per pixel; fully transparent pixels
// become colour 0.
make_data::Picture ToPalettePicture(const PngPicture& png);

bool PngToImageFile(const std::filesystem::path& in, const std::filesystem::path& out,
                    std::string* error);

bool ImageFileToPng(const std::filesystem::path& in, const std::filesystem::path& out,
                    std::string* error);

}  // namespace imgconv
