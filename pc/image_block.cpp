/*
 * Decodes a block's two header words, checking only that the header itself is there.
 */
#include "pc/image_block.h"

namespace pc {

int BlockWidth(std::span<const uint8_t> block) {
  return block.size() < kBlockHeaderBytes ? 0 : ReadWord(block, 0) / 8;
}

int BlockHeight(std::span<const uint8_t> block) {
  return block.size() < kBlockHeaderBytes ? 0 : ReadWord(block, 2);
}

}  // namespace pc
