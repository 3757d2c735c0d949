// The WebAssembly build has no libpng (Debian's emscripten brings none): its
// replay tool runs every command but a screenshot, which it refuses clearly.

#include "platform/headless/png_writer.h"

namespace platform::headless {

namespace {

constexpr char kNoPng[] = "screenshots need libpng, which the WebAssembly build lacks";

}  // namespace

bool WriteIndexedPng(std::span<const uint8_t>, int, int, const std::filesystem::path&,
                     std::string* error, int) {
  if (error != nullptr) *error = kNoPng;
  return false;
}

bool WriteScreenPng(const Screen::Pixels&, const std::filesystem::path&, std::string* error, int) {
  if (error != nullptr) *error = kNoPng;
  return false;
}

}  // namespace platform::headless
