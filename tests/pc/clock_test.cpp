/*
 * Checks the conversions between timer ticks, times of day and pause lengths against fixed tables
 * and against each other. Ticks become seconds in hundredths, a time of day leads back to its
 * first tick, and a pause in whole seconds becomes a tick count or -1 when out of range.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "pc/clock.h"

namespace pc {
namespace {

TEST(Clock, TimeOfDayStepsAsTheDosClockDriverReportsTicks) {
  const struct {
    uint32_t ticks;
    float seconds;
  } cases[] = {{0, 0.0f},  {1, 0.05f},  {2, 0.10f},  {3, 0.16f},          {4, 0.21f},
               {5, 0.27f}, {18, 0.98f}, {19, 1.04f}, {786520, 43199.99f}, {1573039, 86399.94f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(TimeOfDayFromTicks(c.ticks), c.seconds) << c.ticks;
  // Readings move in steps of 5 or 6 hundredths, never more, never less.
  for (uint32_t t = 1; t < 20000; ++t) {
    const long step = std::lround((TimeOfDayFromTicks(t) - TimeOfDayFromTicks(t - 1)) * 100.0f);
    ASSERT_TRUE(step == 5 || step == 6) << t;
  }
}

TEST(Clock, PauseCountsEighteenTicksASecondAndOneMorePerFiveSeconds) {
  const struct {
    int32_t seconds;
    int64_t ticks;
  } cases[] = {{1, 18}, {2, 36},  {3, 55},     {4, 73},
               {5, 91}, {6, 109}, {8, 146},    {131071, 18 * 131071 + 26214},
               {0, -1}, {-3, -1}, {131072, -1}};
  // The extra tick per five seconds is rounded to nearest: 3 seconds give 54 + 1, while 2 give
  // just 36.
  for (const auto& c : cases) EXPECT_EQ(PauseTicks(c.seconds), c.ticks) << c.seconds;
}

TEST(Clock, FirstTickAtOrAfterATimeOfDay) {
  for (uint32_t hundredths : {0u, 5u, 6u, 4320000u, 8639994u}) {
    const uint32_t tick = FirstTickAtOrAfter(hundredths);
    EXPECT_GE(std::lround(TimeOfDayFromTicks(tick) * 100.0), hundredths);
    if (tick > 0) {
      // The tick before must read earlier, which proves the result is the first and not merely a
      // late enough one.
      EXPECT_LT(std::lround(TimeOfDayFromTicks(tick - 1) * 100.0), hundredths);
    }
  }
  // After the day's last reading the next tick is midnight's.
  EXPECT_EQ(FirstTickAtOrAfter(8639999), 0u);
}

}  // namespace
}  // namespace pc
