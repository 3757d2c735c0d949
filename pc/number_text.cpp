#include "pc/number_text.h"

#include <cmath>
#include <cstdio>

namespace pc {

std::string NumberText(double value) {
  char digits[64];
  const double magnitude = std::fabs(value);
  if (value == std::floor(value) && magnitude < 1e16) {
    std::snprintf(digits, sizeof digits, "%.0f", magnitude);
  } else {
    // Not reached by the game, whose numbers are whole: shortest round trip.
    std::snprintf(digits, sizeof digits, "%.16g", magnitude);
  }
  std::string text(1, std::signbit(value) && magnitude != 0 ? '-' : ' ');
  text += digits;
  return text;
}

std::string NumberText(int value) {
  return NumberText(static_cast<double>(value));
}

}  // namespace pc
