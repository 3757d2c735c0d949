#pragma once
// A palette PNG read back as its own indices, 8 bits a pixel, as the headless
// host writes screens at any size; anything else fails the test.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

struct IndexedPng {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> indices;
};

IndexedPng ReadIndexedPng(const std::filesystem::path& path);

}  // namespace test_support
