#pragma once
// Rounding to the nearest whole number with an exact half going to the even
// one, written out so it does not hang on the floating-point rounding mode.

#include <cmath>

namespace board {

inline double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;  // exact for the magnitudes used here
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace board
