/*
 * Compares drawn pictures with stored PNGs by pixel, or rewrites the stored ones when the
 * environment asks for it. The drawing is encoded and decoded again, so both sides are compared in
 * the same decoded form. The golden is examined before the update switch is consulted, because an
 * update too must know whether the pixels differ. A failed comparison leaves the drawing in a file
 * for inspection.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <string>

#include "hosts/headless/png_encoder.h"
#include "tests/support/files.h"
#include "tests/support/png_pixels.h"

namespace test_support {

namespace fs = std::filesystem;

bool UpdatingGoldens() {
  const char* update = std::getenv("KWAD_UPDATE_GOLDENS");
  // An unset variable must be ruled out first, as a string cannot be built from null. Any value
  // but "1", such as "true", leaves updating off.
  return update != nullptr && std::string(update) == "1";
}

::testing::AssertionResult ScreenMatchesGolden(const pc::Screen::Pixels& pixels,
                                               const fs::path& golden) {
  return PictureMatchesGolden(pixels, pc::kScreenWidth, pc::kScreenHeight, golden);
}

::testing::AssertionResult PictureMatchesGolden(std::span<const uint8_t> indices, int width,
                                                int height, const fs::path& golden) {
  Bytes drawn_bytes;
  IndexedPng drawn;
  std::string error;
  // The decoding runs only if the encoding succeeded, and either one leaves its reason in `error`.
  if (!hosts::headless::EncodeIndexedPng(indices, width, height, &drawn_bytes, &error) ||
      !DecodeIndexedPng(drawn_bytes, &drawn, &error)) {
    return ::testing::AssertionFailure() << "cannot encode the picture: " << error;
  }
  // Compared by pixels: the same picture encoded anew (another zlib, another
  // libpng) may differ in its bytes.
  const bool exists = fs::exists(golden);
  // Empty means equal, but also that no golden exists, so `exists` has to be tested before this is
  // trusted. An unreadable golden gives a non-empty text: it fails a comparison and is replaced by
  // an update.
  std::string difference;
  if (exists) {
    IndexedPng kept;
    difference = DecodeIndexedPngFile(golden, &kept, &error) ? PixelDifference(kept, drawn)
                                                             : "it cannot be read: " + error;
  }
  if (UpdatingGoldens()) {
    // Rewritten only when it shows something else, so an unchanged golden stays untouched.
    if (!exists || !difference.empty()) WriteBytes(golden, drawn_bytes);
    return ::testing::AssertionSuccess();
  }
  if (!exists) {
    return ::testing::AssertionFailure()
           << "no golden " << golden << " (KWAD_UPDATE_GOLDENS=1 writes it)";
  }
  if (difference.empty()) return ::testing::AssertionSuccess();
  // Named after the golden, so a repeated failure replaces the earlier drawing.
  const fs::path kept = fs::temp_directory_path() / ("kwad-drawn-" + golden.filename().string());
  WriteBytes(kept, drawn_bytes);
  return ::testing::AssertionFailure() << "the screen differs from " << golden << " (golden first, "
                                       << difference << "; drawn: " << kept << ")";
}

}  // namespace test_support
