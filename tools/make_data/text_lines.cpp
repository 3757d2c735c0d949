/*
 * Cuts a source text into numbered lines and words and reads plain numbers. The lines and words
 * are views into the caller's text, not copies, so that text must outlive them.
 */
#include "tools/make_data/text_lines.h"

namespace make_data {

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  int number = 1;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({number++, line});
    // The last line needs no line break, and a final break adds no empty line: "a\n" gives one
    // line, "a\n\nb" three.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool IsBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

bool ParseDecimal(std::string_view word, int max_digits, int* value) {
  // The digit limit is also the overflow guard: nine digits fit a 32-bit int, ten may not. On
  // false, *value is left alone.
  if (word.empty() || static_cast<int>(word.size()) > max_digits) return false;
  int result = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + (c - '0');
  }
  *value = result;
  return true;
}

std::string Located(std::string_view file_name, int line, std::string_view message) {
  std::string text(file_name);
  text += ':';
  text += std::to_string(line);
  text += ": ";
  text += message;
  return text;
}

}  // namespace make_data
