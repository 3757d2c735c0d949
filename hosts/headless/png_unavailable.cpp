// The WebAssembly build has no libpng (Debian's emscripten brings none): its
// replay tool runs every command but a screenshot, which it refuses clearly.

#include "hosts/headless/png_encoder.h"

namespace hosts::headless {

namespace {

constexpr char kNoPng[] = "screenshots need libpng, which the WebAssembly build lacks";

}  // namespace

bool EncodeIndexedPng(std::span<const uint8_t>, int, int, std::vector<uint8_t>* png,
                      std::string* error, int) {
  png->clear();
  if (error != nullptr) *error = kNoPng;
  return false;
}

bool EncodeScreenPng(const pc::Screen::Pixels&, std::vector<uint8_t>* png, std::string* error) {
  png->clear();
  if (error != nullptr) *error = kNoPng;
  return false;
}

}  // namespace hosts::headless
