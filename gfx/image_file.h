#pragma once
// DrawImageFile: reads a picture file anew at every call and copies its
// ImageBlock to the screen.
//
// ImageFile layout (16-bit words little-endian):
//   0  1 byte   kind (0xFD; ignored)
//   1  2 bytes  segment (ignored)
//   3  2 bytes  offset (ignored)
//   5  2 bytes  N, the number of data bytes that follow (unsigned)
//   7  N bytes  data, beginning with an ImageBlock
// Bytes after 7 + N are never read.

#include <cstdint>
#include <string_view>

#include "pc/pc.h"

namespace gfx {

inline constexpr int kImageHeaderBytes = 7;

// mode 0 copies, 1 combines by exclusive or, any other value loads the file
// and draws nothing. `size` is the highest element of a buffer of
// 4 x (size + 1) bytes that the data must fit.
void DrawImageFile(pc::Pc& pc, std::string_view name, int16_t x, int16_t y, int16_t size,
                   int16_t mode);

}  // namespace gfx
