#pragma once
// The window's icon: the program's own icon (rolo-plumo.png, the one the
// desktop entry names), carried inside the program so that the window shows
// it wherever the program was started from.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

struct Icon {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;  // 0xAARRGGBB, row by row
};

// The pixels of a PNG file held in memory. Null, with `error` set to what is
// wrong, for bytes that are not a whole PNG or for a picture larger than an
// icon needs (1024 x 1024).
std::optional<Icon> DecodeIcon(std::span<const unsigned char> png, std::string& error);

// The program's icon, built in.
std::span<const unsigned char> ProgramIconPng();

}  // namespace app
