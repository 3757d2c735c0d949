#pragma once
// The bitmap font: 256 glyphs of 5 x 7 bytes, glyph k at byte 35 k, pixel
// (row r, column c) at 35 k + 5 r + c; 0 is background, anything else ink.

#include <array>
#include <cstdint>
#include <string_view>

#include "pc/pc.h"
#include "pc/screen.h"

namespace gfx {

inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphBytes = kGlyphWidth * kGlyphHeight;
inline constexpr int kFontBytes = 256 * kGlyphBytes;  // 8960
inline constexpr std::string_view kFontFileName = "system1.fnt";

using FontTable = std::array<uint8_t, kFontBytes>;

// Fills the table from "system1.fnt": opened read-write, else write-only,
// else read-only, else created empty. A short file leaves the rest 0.
void LoadFont(pc::Pc& pc, FontTable& font);

// Draws only the ink of each glyph; scale 0 normal, 1 double, other values
// draw nothing. `x` is advanced by 5 + 5 x scale per character.
void DrawText(pc::Screen& screen, const FontTable& font, std::string_view text, int16_t& x,
              int16_t y, int16_t colour, int16_t fifth, int16_t scale);

}  // namespace gfx
