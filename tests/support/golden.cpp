#include "tests/support/golden.h"

#include <cstdlib>
#include <string>

#include "hosts/headless/png_encoder.h"
#include "tests/support/files.h"

namespace test_support {

namespace fs = std::filesystem;

bool UpdatingGoldens() {
  const char* update = std::getenv("KWAD_UPDATE_GOLDENS");
  return update != nullptr && std::string(update) == "1";
}

::testing::AssertionResult ScreenMatchesGolden(const pc::Screen::Pixels& pixels,
                                               const fs::path& golden) {
  return PictureMatchesGolden(pixels, pc::kScreenWidth, pc::kScreenHeight, golden);
}

::testing::AssertionResult PictureMatchesGolden(std::span<const uint8_t> indices, int width,
                                                int height, const fs::path& golden) {
  Bytes drawn_bytes;
  std::string error;
  if (!hosts::headless::EncodeIndexedPng(indices, width, height, &drawn_bytes, &error)) {
    return ::testing::AssertionFailure() << "cannot encode the picture: " << error;
  }
  const bool exists = fs::exists(golden);
  if (UpdatingGoldens()) {
    // Rewritten only when it differs, so an unchanged golden stays untouched.
    if (!exists || ReadBytes(golden) != drawn_bytes) WriteBytes(golden, drawn_bytes);
    return ::testing::AssertionSuccess();
  }
  if (!exists) {
    return ::testing::AssertionFailure()
           << "no golden " << golden << " (KWAD_UPDATE_GOLDENS=1 writes it)";
  }
  if (ReadBytes(golden) == drawn_bytes) return ::testing::AssertionSuccess();
  const fs::path kept = fs::temp_directory_path() / ("kwad-drawn-" + golden.filename().string());
  WriteBytes(kept, drawn_bytes);
  return ::testing::AssertionFailure()
         << "the screen differs from " << golden << " (drawn: " << kept << ")";
}

}  // namespace test_support
