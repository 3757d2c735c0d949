#pragma once
// The screen as a PNG file, through libpng: indexed, with the default palette.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/screen.h"

namespace platform::headless {

// Writes width x height palette indices (row by row) as a palette PNG with
// the default palette, each pixel scaled to scale x scale. Returns false and
// sets `error` when the file cannot be written.
bool WriteIndexedPng(std::span<const uint8_t> pixels, int width, int height,
                     const std::filesystem::path& path, std::string* error, int scale = 1);

// The whole screen.
bool WriteScreenPng(const Screen::Pixels& pixels, const std::filesystem::path& path,
                    std::string* error, int scale = 1);

}  // namespace platform::headless
