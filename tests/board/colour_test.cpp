/*
 * Pins down how RollColour turns a draw from 0 up to 1 into a colour: first at the edges of the
 * four ranges, then over all 2^24 draws, and last for values outside that range and NaN.
 */
#include "board/colour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace board {
namespace {

// Converting a k below 2^24 and dividing by 2^24 are both exact in a float, so neighbouring draws
// stay distinct.
float Draw(uint32_t k) {
  return static_cast<float>(k) / 16777216.0f;
}

TEST(RollColourTest, ColourBoundariesOverTheDraw) {
  const struct {
    uint32_t k;
    CellColour colour;
  } cases[] = {
      {0, kRed},         {2796202, kRed},    {2796203, kBlue},    {8388608, kBlue},
      {8388609, kGreen}, {13981013, kGreen}, {13981014, kYellow}, {16777215, kYellow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RollColour(Draw(c.k)), c.colour) << "k = " << c.k;
  }
}

// Every draw the random source can give maps onto one of the four colours in
// the proportions 1 : 2 : 2 : 1.
TEST(RollColourTest, EveryDrawGivesABlockInTheExpectedShares) {
  uint32_t counts[5] = {};
  for (uint32_t k = 0; k < (1u << 24); ++k) {
    const CellColour colour = RollColour(Draw(k));
    ASSERT_GE(colour, kRed) << "k = " << k;
    ASSERT_LE(colour, kYellow) << "k = " << k;
    ++counts[colour];
  }
  // Red holds draws 0 to 2796202, which makes 2796203; the four counts add up to 16777216.
  EXPECT_EQ(counts[kRed], 2796203u);
  EXPECT_EQ(counts[kBlue], 5592406u);
  EXPECT_EQ(counts[kGreen], 5592405u);
  EXPECT_EQ(counts[kYellow], 2796202u);
}

TEST(RollColourTest, ValuesOutsideTheSourceRangeStillGiveABlock) {
  EXPECT_EQ(RollColour(-1.0f), kRed);
  EXPECT_EQ(RollColour(1.0f), kYellow);
  EXPECT_EQ(RollColour(1e30f), kYellow);
  EXPECT_EQ(RollColour(std::numeric_limits<float>::quiet_NaN()), kRed);
}

}  // namespace
}  // namespace board
