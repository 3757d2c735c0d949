/*
 * Turns the text font into a flat table with one byte for each pixel. ParseFontSource walks the
 * split lines with one cursor, `at`: the outer loop takes headers and the inner loop takes the
 * rows below them. `next_code` counts the finished glyphs and is also the number the next header
 * must carry. The first error ends the parse through Fail, whose result keeps `ok` false.
 */
#include "tools/make_data/font_source.h"

#include "tools/make_data/text_lines.h"

namespace make_data {
namespace {

FontResult Fail(std::string_view file_name, int line, std::string_view message) {
  FontResult result;
  result.error = Located(file_name, line, message);
  return result;
}

// "glyph N" or "glyph N note"; false for any other line.
bool ParseGlyphHeader(std::string_view line, int* code) {
  constexpr std::string_view kPrefix = "glyph ";
  if (!line.starts_with(kPrefix)) return false;
  line.remove_prefix(kPrefix.size());
  // With no blank after the number, find gives npos and substr takes the whole rest; "65 A" gives
  // "65".
  const size_t end = line.find(' ');
  return ParseDecimal(line.substr(0, end), 3, code);
}

}  // namespace

FontResult ParseFontSource(std::string_view text, std::string_view file_name) {
  const std::vector<TextLine> lines = SplitLines(text);
  FontResult result;
  result.bytes.assign(kFontFileBytes, 0);
  int next_code = 0;
  size_t at = 0;
  while (at < lines.size()) {
    const TextLine& header = lines[at++];
    // A '#' can also begin a row of ink, but rows are consumed by the inner loop, so here it can
    // only start a comment.
    if (IsBlankLine(header.text) || header.text.front() == '#') continue;
    int code = 0;
    if (!ParseGlyphHeader(header.text, &code)) {
      return Fail(file_name, header.number,
                  "expected `glyph " + std::to_string(next_code) + "`, found `" +
                      std::string(header.text) + "`");
    }
    // This must come before the order check: a header `glyph 256` after 256 glyphs would match
    // `next_code` and its pixels would land past the end of the table.
    if (next_code == kGlyphCount) {
      return Fail(file_name, header.number, "more than 256 glyphs");
    }
    if (code != next_code) {
      return Fail(file_name, header.number,
                  "glyph " + std::to_string(code) + " where glyph " + std::to_string(next_code) +
                      " was expected (glyphs go in order 0..255)");
    }
    // `at` moves with `row`, so it ends on the line after the seventh row. A comment or blank line
    // inside a glyph counts as a row and is refused.
    for (int row = 0; row < kGlyphHeight; ++row, ++at) {
      if (at >= lines.size()) {
        return Fail(file_name, lines.back().number,
                    "the file ends in glyph " + std::to_string(code) + " after " +
                        std::to_string(row) + " of 7 rows");
      }
      const TextLine& line = lines[at];
      if (static_cast<int>(line.text.size()) != kGlyphWidth) {
        return Fail(file_name, line.number,
                    "glyph " + std::to_string(code) + " row " + std::to_string(row + 1) + " has " +
                        std::to_string(line.text.size()) + " characters, expected 5");
      }
      for (int column = 0; column < kGlyphWidth; ++column) {
        const char c = line.text[column];
        if (c != '#' && c != '.') {
          return Fail(file_name, line.number,
                      std::string("character '") + c + "' in glyph " + std::to_string(code) +
                          " (only '#' and '.' draw a glyph)");
        }
        // Glyph 65, row 2, column 3 goes to 65 * 35 + 2 * 5 + 3 = 2288.
        result.bytes[code * kGlyphBytes + row * kGlyphWidth + column] = c == '#' ? 1 : 0;
      }
    }
    ++next_code;
  }
  if (next_code != kGlyphCount) {
    return Fail(file_name, lines.empty() ? 1 : lines.back().number,
                "the file ends after " + std::to_string(next_code) + " of 256 glyphs");
  }
  result.ok = true;
  return result;
}

}  // namespace make_data
