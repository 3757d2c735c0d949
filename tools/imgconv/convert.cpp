#include "tools/imgconv/convert.h"

#include <system_error>

#include "tools/imgconv/nearest_colour.h"
#include "tools/make_data/file_io.h"
#include "tools/make_data/image_file_codec.h"

namespace imgconv {
namespace {

// Never replace the input: an existing output that is the same file is refused.
bool SameFile(const std::filesystem::path& in, const std::filesystem::path& out,
              std::string* error) {
  std::error_code code;
  if (std::filesystem::exists(out, code) && std::filesystem::equivalent(in, out, code)) {
    *error = "the output " + out.string() + " is the input file; choose another name";
    return true;
  }
  return false;
}

}  // namespace

make_data::Picture ToPalettePicture(const PngPicture& png) {
  make_data::Picture picture;
  picture.width = png.width;
  picture.height = png.height;
  const size_t count = static_cast<size_t>(png.width) * png.height;
  picture.pixels.resize(count);
  if (png.default_palette) {
    for (size_t i = 0; i < count; ++i) {
      const uint8_t index = png.indices[i];
      picture.pixels[i] = png.transparent_index[index] ? 0 : index;
    }
    return picture;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &png.rgba[i * 4];
    picture.pixels[i] = p[3] == 0 ? 0 : NearestPaletteIndex({p[0], p[1], p[2]});
  }
  return picture;
}

bool PngToImageFile(const std::filesystem::path& in, const std::filesystem::path& out,
                    std::string* error) {
  if (SameFile(in, out, error)) return false;
  PngPicture png;
  if (!ReadPng(in, &png, error)) return false;
  const std::vector<uint8_t> bytes = make_data::EncodeImageFile(ToPalettePicture(png));
  return make_data::WriteFileAtomically(out, bytes, error);
}

bool ImageFileToPng(const std::filesystem::path& in, const std::filesystem::path& out,
                    std::string* error) {
  if (SameFile(in, out, error)) return false;
  const auto bytes = make_data::ReadWholeFile(in, error);
  if (!bytes) return false;
  const make_data::DecodeResult decoded = make_data::DecodeImageFile(*bytes);
  if (!decoded.ok) {
    *error = in.string() + " is a damaged image file: " + decoded.error;
    return false;
  }
  const std::filesystem::path temp = make_data::TempPathBeside(out);
  if (!WriteDefaultPalettePng(temp, decoded.picture.width, decoded.picture.height,
                              decoded.picture.pixels, error)) {
    std::error_code code;
    std::filesystem::remove(temp, code);
    *error = "cannot write " + out.string() + ": " + *error;
    return false;
  }
  return make_data::CommitTempFile(temp, out, error);
}

}  // namespace imgconv
