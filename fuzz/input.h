#pragma once
// Reading a fuzzer's input as fields in front of a payload: a field past the
// end reads as zero, so every input, even an empty one, decodes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kwad_fuzz {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : bytes_(data, size) {}

  uint8_t Byte() { return pos_ < bytes_.size() ? bytes_[pos_++] : 0; }

  // Little-endian, as the game's files store words.
  int16_t Word() {
    const uint8_t low = Byte();
    const uint8_t high = Byte();
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
  }

  // Up to `count` bytes as text.
  std::string_view Text(std::size_t count) {
    const std::span<const uint8_t> taken = Take(count);
    return {reinterpret_cast<const char*>(taken.data()), taken.size()};
  }

  std::span<const uint8_t> Take(std::size_t count) {
    const std::size_t n = count < bytes_.size() - pos_ ? count : bytes_.size() - pos_;
    const std::span<const uint8_t> taken = bytes_.subspan(pos_, n);
    pos_ += n;
    return taken;
  }

  std::span<const uint8_t> Rest() { return Take(bytes_.size() - pos_); }

 private:
  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace kwad_fuzz
