// The converter's PNG reader, through libpng: the input is a PNG file, turned
// into a picture file as `kwad-imgconv` does. A PNG it accepts must give a
// file the game's decoder reads, of the PNG's size.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/check.h"
#include "fuzz/scratch_dir.h"
#include "tools/imgconv/convert.h"
#include "tools/imgconv/png_io.h"
#include "tools/make_data/image_file_codec.h"
#include "tools/safe_files/input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path in = kwad_fuzz::WriteScratchFile("in.png", {data, size});
  const std::filesystem::path out = kwad_fuzz::ScratchDir() / "out.img";
  std::filesystem::remove(out);

  std::string error;
  if (imgconv::PngToImageFile(in, out, &error) != imgconv::Outcome::kDone) {
    KWAD_FUZZ_CHECK(!error.empty(), "a refused PNG gave no reason");
    KWAD_FUZZ_CHECK(!std::filesystem::exists(out), "a refused PNG left an output behind");
    return 0;
  }
  imgconv::PngPicture png;
  KWAD_FUZZ_CHECK(imgconv::DecodePng({data, size}, in.string(), &png, &error),
                  "an accepted PNG cannot be read again");
  safe_files::FileError failure;
  const auto bytes = safe_files::ReadInputFile(out, &failure);
  KWAD_FUZZ_CHECK(bytes.has_value(), "the converted file cannot be read");
  const make_data::DecodeResult decoded = make_data::DecodeImageFile(*bytes);
  KWAD_FUZZ_CHECK(decoded.ok, "the converter wrote a damaged file");
  KWAD_FUZZ_CHECK(decoded.picture.width == png.width && decoded.picture.height == png.height,
                  "the converted picture has another size");
  return 0;
}
