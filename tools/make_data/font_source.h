#pragma once
// The text form of the font (data/src/system1.font.txt): 256 glyphs in code
// order, each a header `glyph N` (an optional note may follow after one
// blank) and exactly 7 rows of exactly 5 characters, '#' ink and '.'
// background. Between glyphs, blank lines and lines starting with '#' are
// allowed.
//
// The result is the font file: 8960 bytes, glyph k at byte 35 k, pixel
// (row r, column c) at 35 k + 5 r + c, ink 1 and background 0.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace make_data {

inline constexpr int kGlyphCount = 256;
inline constexpr int kGlyphWidth = 5;
inline constexpr int kGlyphHeight = 7;
inline constexpr int kGlyphBytes = kGlyphWidth * kGlyphHeight;
inline constexpr int kFontFileBytes = kGlyphCount * kGlyphBytes;  // 8960

struct FontResult {
  bool ok = false;
  std::vector<uint8_t> bytes;  // kFontFileBytes when ok
  std::string error;           // "FILE:LINE: message" when !ok
};

FontResult ParseFontSource(std::string_view text, std::string_view file_name);

}  // namespace make_data
