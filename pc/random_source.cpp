#include "pc/random_source.h"

#include <cstdint>
#include <cstring>

namespace pc {

void RandomSource::Reseed(double value) {
  // memcpy rather than std::bit_cast: the libc++ of Debian's emscripten
  // (3.1.6) lacks it.
  uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value);
  std::memcpy(&bits, &value, sizeof bits);
  const uint32_t mixed = static_cast<uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  state_ = (state_ & 0xFF) | (mixed << 8);
  ++uses_;
}

float RandomSource::NextRandom() {
  state_ = static_cast<uint32_t>((uint64_t{state_} * kMultiplier + kIncrement) & 0xFFFFFF);
  ++uses_;
  return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace pc
