#pragma once
// Mapping true colours onto the default palette.

#include <cstdint>

#include "pc/palette.h"

namespace imgconv {

// The palette entry closest to `colour`: least squared distance over the
// 8-bit levels (palette levels widened by bit replication), the lowest index
// on a tie.
uint8_t NearestPaletteIndex(pc::Rgb8 colour);

}  // namespace imgconv
