/*
 * Compares a colour with all 256 default palette entries and keeps the nearest.
 */
#include "tools/imgconv/nearest_colour.h"

namespace imgconv {

uint8_t NearestPaletteIndex(pc::Rgb8 colour) {
  int best_index = 0;
  // Above the greatest possible distance, 3 * 255 * 255 = 195075, so entry 0 always replaces it.
  int best_distance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const pc::Rgb8 entry = pc::ToRgb8(pc::kDefaultPalette[i]);
    const int dr = entry.r - colour.r, dg = entry.g - colour.g, db = entry.b - colour.b;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < best_distance) {
      best_distance = distance;
      best_index = i;
    }
  }
  return static_cast<uint8_t>(best_index);
}

}  // namespace imgconv
