#pragma once
// A picture as the tools hold it: width x height palette indices, row by row.

#include <cstdint>
#include <vector>

namespace make_data {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height, row by row from the top

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

}  // namespace make_data
