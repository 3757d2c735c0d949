/*
 * Turns a column and row into key text and back. Both halves of a key go through NumericValue,
 * which takes its characters from a skipper that hides blanks, so the parsing steps never test for
 * them. Digits and exponent are gathered first; scaling, rounding and the 16-bit limits follow
 * once, at the end.
 */
#include "board/cell_key.h"

#include <cmath>
#include <limits>

#include "board/round_half_even.h"

namespace board {
namespace {

std::string NumberText(int value) {
  std::string text(1, value < 0 ? '-' : ' ');
  text += std::to_string(value < 0 ? -static_cast<long>(value) : value);
  return text;
}

// Reads past blanks; returns the next character that is not one, or '\0'
// once the text is used up.
class BlankSkipper {
 public:
  explicit BlankSkipper(std::string_view text) : text_(text) {}
  // Moves past blanks only, so repeated calls return the same character until Advance steps over
  // it.
  char Peek() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Advance() { ++pos_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string MakeCellKey(int column, int row) {
  return NumberText(column) + " " + NumberText(row);
}

int16_t NumericValue(std::string_view text) {
  BlankSkipper in(text);
  double sign = 1;
  if (in.Peek() == '-' || in.Peek() == '+') {
    if (in.Peek() == '-') sign = -1;
    in.Advance();
  }
  // Digits are gathered as a whole number and scaled once, so that a half
  // such as "2.5" is exact and rounds as it should.
  double digits = 0;
  int fraction_digits = 0;
  while (IsDigit(in.Peek())) {
    digits = digits * 10 + (in.Peek() - '0');
    in.Advance();
  }
  if (in.Peek() == '.') {
    in.Advance();
    while (IsDigit(in.Peek())) {
      digits = digits * 10 + (in.Peek() - '0');
      ++fraction_digits;
      in.Advance();
    }
  }
  int exponent = 0;
  const char e = in.Peek();
  if (e == 'E' || e == 'e' || e == 'D' || e == 'd') {
    in.Advance();
    int exponent_sign = 1;
    if (in.Peek() == '-' || in.Peek() == '+') {
      if (in.Peek() == '-') exponent_sign = -1;
      in.Advance();
    }
    while (IsDigit(in.Peek())) {
      // The exponent stops growing once it has four digits, which keeps the int from overflowing,
      // while the remaining digits are still consumed.
      if (exponent < 1000) exponent = exponent * 10 + (in.Peek() - '0');
      in.Advance();
    }
    exponent *= exponent_sign;
  }
  // "2.5" gathers 25 with one fraction digit, so the exponent is -1 and 25 / 10 gives exactly 2.5,
  // which rounds to 2.
  exponent -= fraction_digits;
  double value = 0;
  if (digits != 0) {
    value = exponent >= 0 ? digits * std::pow(10.0, exponent) : digits / std::pow(10.0, -exponent);
  }
  value = RoundHalfEven(sign * value);
  if (std::isnan(value)) return 0;  // only from absurdly long digit runs
  constexpr double kMin = std::numeric_limits<int16_t>::min();
  constexpr double kMax = std::numeric_limits<int16_t>::max();
  // The limits come before the cast because converting an out-of-range double is undefined; an
  // infinity ends here too.
  if (value < kMin) return std::numeric_limits<int16_t>::min();
  if (value > kMax) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(value);
}

CellPos ParseCellKey(std::string_view key) {
  const std::string_view column_text = key.substr(0, 3);
  // " 16  10" splits into " 16" and "  10". The size test matters because substr throws when its
  // start lies past the end.
  const std::string_view row_text = key.size() > 3 ? key.substr(3, 5) : std::string_view();
  return {NumericValue(column_text), NumericValue(row_text)};
}

}  // namespace board
