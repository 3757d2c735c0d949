#pragma once
// ImageBlock: a picture in memory, as block grab writes it and block copy
// reads it. Little-endian 16-bit words:
//   word 0  width in pixels x 8 (bits per row at 8 bits per pixel)
//   word 1  height in rows
//   then    width x height palette indices, row by row from the top.
// A store is a byte buffer of fixed size; a block of w x h needs 4 + w*h bytes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pc {

using BlockStore = std::vector<uint8_t>;

inline constexpr std::size_t kBlockHeaderBytes = 4;

// A store of `words` 16-bit words, all zero.
inline BlockStore MakeBlockStore(std::size_t words) {
  return BlockStore(words * 2, 0);
}

inline uint16_t ReadWord(std::span<const uint8_t> bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Width in pixels (the width field / 8, rounded down) and height of a block;
// 0 for a store too short to hold the header.
int BlockWidth(std::span<const uint8_t> block);
int BlockHeight(std::span<const uint8_t> block);

}  // namespace pc
