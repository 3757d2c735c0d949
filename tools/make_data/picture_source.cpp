/*
 * Parses the text form of a picture into palette indices. ParsePictureSource works in three passes
 * over one cursor, `at`: keyword lines up to `pixels`, then exactly the announced number of rows,
 * then a tail that must be blank. The keyword pass fills the size and the legend table, which the
 * row pass uses to check and translate characters. The first error ends the parse with its file
 * and line.
 */
#include "tools/make_data/picture_source.h"

#include <array>
#include <optional>

#include "tools/make_data/text_lines.h"

namespace make_data {

// The wide type keeps the product from overflowing for int arguments. 8191 x 8 needs 65532 data
// bytes and fits; 256 x 256 needs 65540 and does not.
bool FitsImageFile(long long width, long long height) {
  return width >= 1 && height >= 1 && width <= kMaxImageWidth &&
         4 + width * height <= kMaxImageData;
}

namespace {

// Leaves out the blank, which separates words, and also control characters and bytes outside
// ASCII.
bool IsLegendChar(char c) {
  return c > ' ' && c <= '~';
}

// Words after the fields of a keyword line must be a '#' comment.
bool OnlyCommentAfter(const std::vector<std::string_view>& words, size_t fields) {
  return words.size() <= fields || words[fields].front() == '#';
}

PictureResult Fail(std::string_view file_name, int line, std::string_view message) {
  PictureResult result;
  result.error = Located(file_name, line, message);
  return result;
}

}  // namespace

PictureResult ParsePictureSource(std::string_view text, std::string_view file_name) {
  const std::vector<TextLine> lines = SplitLines(text);
  std::optional<int> width, height;
  std::array<int, 256> legend;
  // -1 marks a character with no entry, because 0 is a valid palette index.
  legend.fill(-1);

  size_t at = 0;
  bool pixels_seen = false;
  // The step to the next line still runs after `pixels` is found, so `at` leaves this loop on the
  // first row.
  for (; at < lines.size() && !pixels_seen; ++at) {
    const TextLine& line = lines[at];
    if (IsBlankLine(line.text) || line.text.front() == '#') continue;
    const std::vector<std::string_view> words = SplitWords(line.text);
    const std::string_view keyword = words.front();
    if (keyword == "size") {
      int w = 0, h = 0;
      // The word count is tested first, so the later tests may index words[1] and words[2].
      if (words.size() < 3 || !OnlyCommentAfter(words, 3) || !ParseDecimal(words[1], 6, &w) ||
          !ParseDecimal(words[2], 6, &h)) {
        return Fail(file_name, line.number, "expected `size WIDTH HEIGHT`");
      }
      if (width) return Fail(file_name, line.number, "a second `size` line");
      if (w < 1 || h < 1)
        return Fail(file_name, line.number, "width and height must be at least 1");
      if (!FitsImageFile(w, h)) {
        return Fail(file_name, line.number,
                    "a picture of " + std::to_string(w) + " x " + std::to_string(h) +
                        " is too big for an image file (4 + width * height must be at most " +
                        std::to_string(kMaxImageData) + ", width at most " +
                        std::to_string(kMaxImageWidth) + ")");
      }
      // Both are set together, so testing `width` alone is enough to know that the size was given.
      width = w;
      height = h;
    } else if (keyword == "legend") {
      int index = 0;
      // Only a '#' at the start of a line or after the index is a comment, so `legend # 5` defines
      // '#' as a pixel character.
      if (words.size() < 3 || !OnlyCommentAfter(words, 3) || words[1].size() != 1 ||
          !ParseDecimal(words[2], 6, &index)) {
        return Fail(file_name, line.number, "expected `legend CHARACTER INDEX`");
      }
      const char c = words[1].front();
      if (!IsLegendChar(c)) {
        return Fail(file_name, line.number, "a legend character must be printable ASCII");
      }
      if (index > 255) {
        return Fail(file_name, line.number,
                    "palette index " + std::to_string(index) + " is out of range 0..255");
      }
      const auto slot = static_cast<unsigned char>(c);
      // A repeated character is refused even when it names the same index.
      if (legend[slot] >= 0) {
        return Fail(file_name, line.number,
                    std::string("legend character '") + c + "' is already defined");
      }
      legend[slot] = index;
    } else if (keyword == "pixels" && words.size() == 1) {
      // Requiring the size first is what makes it valid to dereference `width` and `height` after
      // the loop.
      if (!width) return Fail(file_name, line.number, "`pixels` before `size`");
      pixels_seen = true;
    } else {
      return Fail(file_name, line.number, "unknown line `" + std::string(line.text) + "`");
    }
  }
  const int last_line = lines.empty() ? 1 : lines.back().number;
  if (!pixels_seen) return Fail(file_name, last_line, "no `pixels` line");

  PictureResult result;
  result.picture.width = *width;
  result.picture.height = *height;
  result.picture.pixels.reserve(static_cast<size_t>(*width) * *height);
  // Here each line is a row: '#' is looked up like any other character, and a blank line is not
  // skipped.
  for (int row = 0; row < *height; ++row, ++at) {
    if (at >= lines.size()) {
      return Fail(file_name, last_line,
                  "the file ends after " + std::to_string(row) + " of " + std::to_string(*height) +
                      " rows");
    }
    const TextLine& line = lines[at];
    if (static_cast<int>(line.text.size()) != *width) {
      return Fail(file_name, line.number,
                  "row " + std::to_string(row + 1) + " has " + std::to_string(line.text.size()) +
                      " characters, expected " + std::to_string(*width));
    }
    for (size_t column = 0; column < line.text.size(); ++column) {
      const char c = line.text[column];
      // The cast keeps bytes above 127 from becoming negative subscripts; they find -1 and are
      // reported.
      const int index = legend[static_cast<unsigned char>(c)];
      if (index < 0) {
        return Fail(file_name, line.number,
                    std::string("character '") + c + "' in column " + std::to_string(column + 1) +
                        " is not in the legend");
      }
      result.picture.pixels.push_back(static_cast<uint8_t>(index));
    }
  }
  for (; at < lines.size(); ++at) {
    const TextLine& line = lines[at];
    if (!IsBlankLine(line.text)) {
      return Fail(file_name, line.number,
                  "only blank lines may follow the " + std::to_string(*height) + " rows of `size`");
    }
  }
  result.ok = true;
  return result;
}

}  // namespace make_data
