/*
 * Steps a 24-bit state by multiply and add, returning it divided by 2^24: at least 0, below 1.
 */
#include "platform/random_source.h"

#include <bit>

namespace platform {

void RandomSource::Reseed(double value) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const uint32_t mixed = static_cast<uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  // The old low byte stays, so equal seeds can start different sequences.
  state_ = (state_ & 0xFF) | (mixed << 8);
}

float RandomSource::NextRandom() {
  state_ = static_cast<uint32_t>((uint64_t{state_} * kMultiplier + kIncrement) & 0xFFFFFF);
  return static_cast<float>(state_) / 16777216.0f;
}

}  // namespace platform
