// The converter's picture-file reader: the input is a picture file, turned
// into a PNG as `kwad-imgconv` does. A file it accepts must come back from
// its PNG as the same picture.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "fuzz/scratch_dir.h"
#include "tools/imgconv/convert.h"
#include "tools/make_data/image_file_codec.h"
#include "tools/safe_files/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path in = kwad_fuzz::WriteScratchFile("in.img", {data, size});
  const std::filesystem::path png = kwad_fuzz::ScratchDir() / "out.png";
  const std::filesystem::path back = kwad_fuzz::ScratchDir() / "back.img";
  // The scratch directory outlives a single input, so a PNG left by an earlier accepted file would
  // make the check below blame a refused one.
  std::filesystem::remove(png);

  std::string error;
  const make_data::DecodeResult decoded = make_data::DecodeImageFile({data, size});
  // The same bytes take two paths: the decoder gets them from memory, the converter from the file
  // in.img. The two must agree both ways, so refusing a good file fails here just as accepting a
  // bad one does.
  const bool converted = imgconv::ImageFileToPng(in, png, &error) == imgconv::Outcome::kDone;
  KWAD_FUZZ_CHECK(converted == decoded.ok, "the converter and the decoder disagree on the file");
  if (!converted) {
    KWAD_FUZZ_CHECK(!error.empty(), "a refused file gave no reason");
    KWAD_FUZZ_CHECK(!std::filesystem::exists(png), "a refused file left an output behind");
    return 0;
  }

  KWAD_FUZZ_CHECK(imgconv::PngToImageFile(png, back, &error) == imgconv::Outcome::kDone,
                  "the converter refused its own PNG");
  safe_files::FileError failure;
  const auto bytes = safe_files::ReadInputFile(back, &failure);
  KWAD_FUZZ_CHECK(bytes.has_value(), "the converted file cannot be read");
  const make_data::DecodeResult again = make_data::DecodeImageFile(*bytes);
  KWAD_FUZZ_CHECK(again.ok, "the round trip gave a damaged file");
  // Compares decoded pictures, not file bytes: back.img may differ from the input byte for byte
  // and still pass, as long as the size and every pixel agree.
  KWAD_FUZZ_CHECK(again.picture.width == decoded.picture.width &&
                      again.picture.height == decoded.picture.height &&
                      again.picture.pixels == decoded.picture.pixels,
                  "the round trip changed the picture");
  return 0;
}
