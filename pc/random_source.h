#pragma once
// The random source: a 24-bit linear congruential generator with a reseed
// that replaces bits 8..23 of its state from the bit pattern of a double.

#include <cstdint>

namespace pc {

class RandomSource {
 public:
  static constexpr uint32_t kInitialState = 327680;  // 0x050000
  static constexpr uint32_t kMultiplier = 16598013;  // 0xFD43FD
  static constexpr uint32_t kIncrement = 12820163;   // 0xC39EC3

  // Bits 8..23 become (bits 48..63 XOR bits 32..47) of the value's IEEE 754
  // pattern; bits 0..7 carry over.
  void Reseed(double value);

  // The next value k / 2^24, k in 0..16777215.
  float NextRandom();

  uint32_t RandomState() const { return state_; }
  void set_state(uint32_t state) {
    state_ = state & 0xFFFFFF;
    ++uses_;
  }

  // Reseeds, draws and settings so far: the PC tells by it whether the
  // program used the source.
  uint64_t uses() const { return uses_; }

 private:
  uint32_t state_ = kInitialState;
  uint64_t uses_ = 0;
};

}  // namespace pc
