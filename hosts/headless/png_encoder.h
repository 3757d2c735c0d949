#pragma once
// Pictures in the default palette as PNG bytes, through libpng: indexed, 8
// bits a pixel, the 256 default colours. Where they are written is the
// caller's business.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pc/screen.h"

namespace hosts::headless {

// Encodes width x height palette indices (row by row), each pixel scaled to
// scale x scale, into `png`. Returns false and sets `error` when it cannot.
bool EncodeIndexedPng(std::span<const uint8_t> pixels, int width, int height,
                      std::vector<uint8_t>* png, std::string* error, int scale = 1);

// The whole screen.
bool EncodeScreenPng(const pc::Screen::Pixels& pixels, std::vector<uint8_t>* png,
                     std::string* error);

}  // namespace hosts::headless
