/*
 * Converts between PNG and the game's image files, one file per call. Both directions take the
 * same path: ReadInput checks the two paths and loads the input, the picture is decoded and
 * encoded in memory, and WriteOutput stores it. Nothing is written until the whole conversion has
 * succeeded. FailOn turns a file error into the message and the Outcome that the caller returns.
 */
#include "tools/imgconv/convert.h"

#include <optional>
#include <system_error>
#include <vector>

#include "hosts/headless/png_encoder.h"
#include "tools/imgconv/nearest_colour.h"
#include "tools/make_data/image_file_codec.h"
#include "tools/safe_files/input_file.h"
#include "tools/safe_files/output_file.h"

namespace imgconv {
namespace {

// Never replace the input: an existing output that is the same file is refused.
bool SameFile(const std::filesystem::path& in, const std::filesystem::path& out,
              std::string* error) {
  std::error_code code;
  // `equivalent` compares the files themselves, so another spelling of the path or a hard link is
  // caught as well. With `code` passed, a failed query does not throw but counts as "not the
  // same", leaving the later checks to report the path.
  if (std::filesystem::exists(out, code) && std::filesystem::equivalent(in, out, code)) {
    *error = "the output " + out.string() + " is the input file; choose another name";
    return true;
  }
  return false;
}

Outcome FailOn(const char* doing, const std::filesystem::path& path,
               const safe_files::FileError& failure, std::string* error) {
  *error = std::string(doing) + " " + path.string() + ": " + failure.reason;
  return failure.refused ? Outcome::kRefused : Outcome::kFailed;
}

// The input's bytes, once both paths are known to be usable; otherwise
// nullopt, with `outcome` made kRefused when a path is not a regular file.
std::optional<std::vector<uint8_t>> ReadInput(const std::filesystem::path& in,
                                              const std::filesystem::path& out, Outcome* outcome,
                                              std::string* error) {
  safe_files::FileError failure;
  // `outcome` is not touched here, so the caller's starting value is what it returns.
  if (SameFile(in, out, error)) return std::nullopt;
  // Checked before the input is read, so an unusable output is reported before any conversion
  // work.
  if (!safe_files::CheckOutputPath(out, &failure)) {
    *outcome = FailOn("cannot write", out, failure, error);
    return std::nullopt;
  }
  auto bytes = safe_files::ReadInputFile(in, &failure);
  if (!bytes) *outcome = FailOn("cannot read", in, failure, error);
  return bytes;
}

Outcome WriteOutput(const std::filesystem::path& out, const std::vector<uint8_t>& bytes,
                    std::string* error) {
  safe_files::FileError failure;
  if (!safe_files::WriteOutputFile(out, bytes, &failure)) {
    return FailOn("cannot write", out, failure, error);
  }
  return Outcome::kDone;
}

}  // namespace

// Needs a picture that DecodePng accepted: it fills either the indices with their 256 transparency
// marks, or four bytes per pixel in `rgba`.
make_data::Picture ToPalettePicture(const PngPicture& png) {
  make_data::Picture picture;
  picture.width = png.width;
  picture.height = png.height;
  const size_t count = static_cast<size_t>(png.width) * png.height;
  picture.pixels.resize(count);
  if (png.default_palette) {
    for (size_t i = 0; i < count; ++i) {
      const uint8_t index = png.indices[i];
      // Any byte is a valid position among the 256 marks. If entry 12 has alpha 0, its pixels
      // become 0; otherwise they stay 12.
      picture.pixels[i] = png.transparent_index[index] ? 0 : index;
    }
    return picture;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = &png.rgba[i * 4];
    // Only alpha 0 counts as transparent; a pixel with alpha 1 is matched by its colour like an
    // opaque one, without blending.
    picture.pixels[i] = p[3] == 0 ? 0 : NearestPaletteIndex({p[0], p[1], p[2]});
  }
  return picture;
}

Outcome PngToImageFile(const std::filesystem::path& in, const std::filesystem::path& out,
                       std::string* error) {
  // Must start as kFailed: it is the result when the output turns out to be the input.
  Outcome outcome = Outcome::kFailed;
  const auto bytes = ReadInput(in, out, &outcome, error);
  if (!bytes) return outcome;
  PngPicture png;
  if (!DecodePng(*bytes, in.string(), &png, error)) return Outcome::kFailed;
  return WriteOutput(out, make_data::EncodeImageFile(ToPalettePicture(png)), error);
}

Outcome ImageFileToPng(const std::filesystem::path& in, const std::filesystem::path& out,
                       std::string* error) {
  Outcome outcome = Outcome::kFailed;
  const auto bytes = ReadInput(in, out, &outcome, error);
  if (!bytes) return outcome;
  const make_data::DecodeResult decoded = make_data::DecodeImageFile(*bytes);
  if (!decoded.ok) {
    *error = in.string() + " is a damaged image file: " + decoded.error;
    return Outcome::kFailed;
  }
  std::vector<uint8_t> png;
  // Encodes into memory, so a failure here leaves an existing output untouched.
  if (!hosts::headless::EncodeIndexedPng(decoded.picture.pixels, decoded.picture.width,
                                         decoded.picture.height, &png, error)) {
    *error = "cannot write " + out.string() + ": " + *error;
    return Outcome::kFailed;
  }
  return WriteOutput(out, png, error);
}

}  // namespace imgconv
