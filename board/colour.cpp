#include "board/colour.h"

#include <cmath>

#include "board/round_half_even.h"

namespace board {

CellColour RollColour(float draw) {
  // The product is formed in double, where it is exact. In single precision
  // draw * 3 would round k = 13981013 (just under 2.5) up to the half, and the
  // block would come out yellow instead of green.
  const double value = RoundHalfEven(static_cast<double>(draw) * 3 + 1);
  if (!(value >= kRed)) return kRed;  // NaN lands here too
  if (value > kYellow) return kYellow;
  return static_cast<CellColour>(value);
}

}  // namespace board
