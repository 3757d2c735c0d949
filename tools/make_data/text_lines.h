#pragma once
// Splitting a source text into numbered lines, shared by both source parsers.

#include <string>
#include <string_view>
#include <vector>

namespace make_data {

struct TextLine {
  int number;             // 1-based
  std::string_view text;  // without the line break (a trailing '\r' is dropped too)
};

std::vector<TextLine> SplitLines(std::string_view text);

// Empty or only blanks and tabs.
bool IsBlankLine(std::string_view line);

// Whitespace-separated words of a line.
std::vector<std::string_view> SplitWords(std::string_view line);

// A plain decimal number of at most `max_digits` digits (no sign, no blanks);
// false for anything else.
bool ParseDecimal(std::string_view word, int max_digits, int* value);

// "FILE:LINE: message", the form every source error takes.
std::string Located(std::string_view file_name, int line, std::string_view message);

}  // namespace make_data
