#pragma once
// The two conversions of kwad-imgconv. Each refuses to write over its input,
// reads and replaces only regular files (tools/safe_files), writes through a
// temporary file, and on any failure says why, leaving no output behind.

#include <filesystem>
#include <string>

#include "tools/imgconv/png_io.h"
#include "tools/make_data/picture.h"

namespace imgconv {

// Palette indices for a PNG: taken as they are from a default-palette PNG,
// otherwise the nearest default colour per pixel; fully transparent pixels
// become colour 0.
make_data::Picture ToPalettePicture(const PngPicture& png);

// kRefused: a path names something that is not a regular file (a device, a
// FIFO, a directory, a link), which the tool refuses as bad usage.
enum class Outcome { kDone, kFailed, kRefused };

Outcome PngToImageFile(const std::filesystem::path& in, const std::filesystem::path& out,
                       std::string* error);

Outcome ImageFileToPng(const std::filesystem::path& in, const std::filesystem::path& out,
                       std::string* error);

}  // namespace imgconv
