#pragma once
// A palette PNG read back as its own indices, 8 bits a pixel, as the headless
// host writes screens at any size; anything else fails the test.

#include <filesystem>

#include "tests/support/png_pixels.h"

namespace test_support {

IndexedPng ReadIndexedPng(const std::filesystem::path& path);

}  // namespace test_support
