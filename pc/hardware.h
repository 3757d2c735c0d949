#pragma once
// Facts of the PC this program runs on, stated once.
//
// - The 8253/8254 timer runs at 1193180 Hz; the BIOS programs channel 0 with
//   divisor 65536, so its tick is 1193180 / 65536 = 18.2065 Hz.
// - The BIOS day counter wraps after 0x1800B0 = 1,573,040 ticks.
// - The DOS clock driver turns ticks into hundredths of a second as
//   ticks * 327680 / 59659 (rounded down); readings move in steps of 5 or 6.
// - VGA mode 13h: 320 x 200, one byte per pixel, refreshed at 70.086 Hz
//   (25.175 MHz dot clock / (800 x 449) dots per frame).
// - The mouse driver reports x in 0..639 in this mode, twice the pixel column.

#include <cstdint>

namespace pc {

inline constexpr uint64_t kTimer_hz = 1193180;
inline constexpr uint64_t kCountsPerTick = 65536;
inline constexpr uint32_t kTicksPerDay = 1573040;
inline constexpr uint64_t kHundredthsNumerator = 327680;
inline constexpr uint64_t kHundredthsDenominator = 59659;

// 70.086 Hz as a ratio, so frame times stay exact.
inline constexpr uint64_t kFrameRate_millihz = 70086;

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kScreenPixels = kScreenWidth * kScreenHeight;

inline constexpr int kMouseMaxX = 639;
inline constexpr int kMouseMaxY = 199;

}  // namespace pc
