#pragma once
// The BIOS clock in DOS units: ticks since midnight and the time of day the
// DOS clock driver reports for them.

#include <cstdint>

#include "pc/hardware.h"

namespace pc {

// Seconds since midnight as DOS reports them for a tick count:
// floor(ticks * 327680 / 59659) hundredths, as a single.
float TimeOfDayFromTicks(uint32_t ticks);

// The countdown a whole-second pause arms: 18 n + round(n / 5) ticks for
// 0 < n < 131072, where round(n / 5) adds one for a remainder of 3 or 4;
// -1 (no countdown, only a key ends the pause) for any other n.
int64_t PauseTicks(int32_t pause_s);

// The first tick whose time-of-day reading is at or after `hundredths`.
uint32_t FirstTickAtOrAfter(uint32_t hundredths);

}  // namespace pc
