/*
 * Converts between clock ticks, hundredths of a second and pause lengths, in integers until the
 * final float.
 */
#include "pc/clock.h"

namespace pc {

namespace {

uint64_t HundredthsOfTicks(uint64_t ticks) {
  return ticks * kHundredthsNumerator / kHundredthsDenominator;
}

}  // namespace

float TimeOfDayFromTicks(uint32_t ticks) {
  return static_cast<float>(static_cast<double>(HundredthsOfTicks(ticks)) / 100.0);
}

int64_t PauseTicks(int32_t pause_s) {
  if (pause_s <= 0 || pause_s >= 131072) return -1;
  // A pause of 8 s gives 144 + 1 + 1 = 146 ticks.
  const int32_t remainder = pause_s % 5;
  return 18 * int64_t{pause_s} + pause_s / 5 + (remainder >= 3 ? 1 : 0);
}

// For 6 hundredths the estimate is tick 1, which reads 5, so the loop moves on to tick 2.
uint32_t FirstTickAtOrAfter(uint32_t hundredths) {
  // Invert the reading, then step to the first tick that reaches it.
  uint64_t tick = uint64_t{hundredths} * kHundredthsDenominator / kHundredthsNumerator;
  while (tick > 0 && HundredthsOfTicks(tick - 1) >= hundredths) --tick;
  while (HundredthsOfTicks(tick) < hundredths) ++tick;
  return static_cast<uint32_t>(tick % kTicksPerDay);
}

}  // namespace pc
