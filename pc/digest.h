#pragma once
// FNV-1a over bytes: a cheap, stable digest of the PC's memory and files,
// the same on every host, for telling two states apart (not for security).

#include <cstdint>
#include <span>
#include <string_view>

namespace pc {

class Digest {
 public:
  void Add(std::span<const uint8_t> bytes) {
    for (const uint8_t byte : bytes) value_ = (value_ ^ byte) * kPrime;
  }
  void Add(std::string_view text) {
    for (const char c : text) value_ = (value_ ^ static_cast<uint8_t>(c)) * kPrime;
  }
  void Add(uint64_t number) {
    for (int shift = 0; shift < 64; shift += 8) {
      value_ = (value_ ^ ((number >> shift) & 0xFF)) * kPrime;
    }
  }
  uint64_t value() const { return value_; }
  // The 64 bits folded to 32.
  uint32_t value32() const { return static_cast<uint32_t>(value_ ^ (value_ >> 32)); }

 private:
  static constexpr uint64_t kPrime = 1099511628211u;
  uint64_t value_ = 14695981039346656037u;
};

}  // namespace pc
