#pragma once
// The VGA default palette of mode 13h, as the BIOS loads it into the DAC:
// 256 entries of 6-bit red, green and blue (0..63).

#include <array>
#include <cstdint>

namespace pc {

struct Rgb6 {
  uint8_t r, g, b;
  bool operator==(const Rgb6&) const = default;
};

struct Rgb8 {
  uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};

extern const std::array<Rgb6, 256> kDefaultPalette;

// The DAC's 6-bit level as an 8-bit one, by bit replication: 0->0, 63->255.
constexpr uint8_t Level6To8(uint8_t level) {
  return static_cast<uint8_t>((level << 2) | (level >> 4));
}

constexpr Rgb8 ToRgb8(Rgb6 c) {
  return {Level6To8(c.r), Level6To8(c.g), Level6To8(c.b)};
}

}  // namespace pc
