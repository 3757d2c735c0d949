// The mouse driver, the keyboard buffer and the random source.
#include <gtest/gtest.h>

#include <cmath>

#include "hosts/headless/headless_host.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/pc.h"
#include "pc/random_source.h"

namespace pc {
namespace {

// Calls the driver with the other registers at zero and drops whatever it puts in them. The result
// is the visibility counter afterwards, not a register value.
int16_t Call(MouseDriver& mouse, int16_t function) {
  int16_t ax = function, bx = 0, cx = 0, dx = 0;
  mouse.Interrupt(ax, bx, cx, dx);
  return static_cast<int16_t>(mouse.visibility());
}

TEST(MouseDriver, VisibilityCounterStartsHiddenAndNeverRisesAboveZero) {
  MouseDriver mouse;
  EXPECT_FALSE(mouse.pointer_shown());
  const struct {
    int16_t function;
    int visibility;
  } steps[] = {{1, 0}, {1, 0}, {2, -1}, {2, -2}, {1, -1}, {1, 0}, {1, 0}};
  // One driver runs through all the steps, so the counter carries over: two hides bring it to -2
  // and two shows are needed to reach 0 again. A further show leaves it at 0.
  for (const auto& s : steps) {
    EXPECT_EQ(Call(mouse, s.function), s.visibility);
    EXPECT_EQ(mouse.pointer_shown(), s.visibility == 0);
  }
}

TEST(MouseDriver, PositionIsEvenAndClampedInDriverUnits) {
  const struct {
    int x_in, y_in, x_out, y_out;
  } cases[] = {
      {0, 0, 0, 0}, {101, 50, 100, 50}, {639, 199, 638, 199}, {900, 300, 638, 199}, {-5, -5, 0, 0}};
  for (const auto& c : cases) {
    // A new driver for each row, so no position is left over from the row before.
    MouseDriver mouse;
    mouse.MoveTo(c.x_in, c.y_in);
    int16_t ax = 3, bx = 0, cx = 0, dx = 0;
    mouse.Interrupt(ax, bx, cx, dx);
    EXPECT_EQ(cx, c.x_out) << c.x_in;
    EXPECT_EQ(dx, c.y_out) << c.y_in;
    // Driver units count two per screen column across, so x is halved here, while y runs to 199.
    EXPECT_EQ(mouse.screen_x(), c.x_out / 2) << c.x_in;  // 638 is column 319
  }
}

TEST(MouseCall, NeedsItsRoutineBuiltAndTakesTheButtonsFromBx) {
  hosts::headless::HeadlessHost host;
  Pc pc(host);
  int16_t ax = 1, bx = 0, cx = 0, dx = 0, left = 0, right = 0;
  // The order of these calls matters: with 0 as its last argument the first call throws, the call
  // with 1 succeeds, and after that the calls with 0 below are accepted.
  EXPECT_THROW(pc.MouseCall(ax, bx, cx, dx, left, right, 0), FatalError);
  pc.MouseCall(ax, bx, cx, dx, left, right, 1);
  EXPECT_TRUE(pc.mouse.pointer_shown());

  const struct {
    uint16_t bits;
    int16_t left, right;
  } cases[] = {{0, 0, 0},
               {kLeftButton, -1, 0},
               {kRightButton, 0, -1},
               {kLeftButton | kRightButton | kMiddleButton, -1, -1},
               {kMiddleButton, 0, 0}};
  for (const auto& c : cases) {
    pc.mouse.SetButtons(c.bits);
    // The registers are passed by reference, so AX is set again before every call instead of
    // relying on what the last one left.
    ax = 3;
    pc.MouseCall(ax, bx, cx, dx, left, right, 0);
    EXPECT_EQ(left, c.left) << c.bits;
    EXPECT_EQ(right, c.right) << c.bits;
  }
  // Functions 1 and 2 send BX back as it was, and the flags follow it.
  ax = 2;
  bx = 1;
  pc.MouseCall(ax, bx, cx, dx, left, right, 0);
  EXPECT_EQ(left, -1);
}

TEST(Keyboard, HoldsFifteenKeysAndDropsTheSixteenth) {
  Keyboard keyboard;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(keyboard.Press(keys::Char(static_cast<char>('a' + i))));
  EXPECT_FALSE(keyboard.Press(keys::Char('z')));
  // The dropped sixteenth key still counts as a press: the counter follows presses, not stored
  // keys.
  EXPECT_EQ(keyboard.presses(), 16u);
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(keyboard.PollKey(), std::string(1, static_cast<char>('a' + i)));
  // An empty buffer gives an empty string, which differs from the two-character text starting with
  // a zero that an extended key gives.
  EXPECT_EQ(keyboard.PollKey(), "");
}

TEST(Keyboard, PollKeyGivesOneCharacterOrZeroAndTheScanCode) {
  // Texts with a zero byte need the explicit length 2; built from the bare literal, the string
  // would end before its first character.
  const struct {
    Key key;
    std::string text;
  } cases[] = {
      {keys::kEsc, "\x1B"},
      {keys::kBackspace, "\b"},
      {keys::kTab, "\t"},
      {keys::kEnter, "\r"},
      {keys::Char('A'), "A"},
      {keys::kLeft, std::string("\0K", 2)},
      {keys::kRight, std::string("\0M", 2)},
      {keys::kUp, std::string("\0H", 2)},
      {keys::kDown, std::string("\0P", 2)},
      {keys::kHome, std::string("\0G", 2)},
      {keys::kEnd, std::string("\0O", 2)},
      {keys::kDelete, std::string("\0S", 2)},
      {keys::Function(1), std::string("\0;", 2)},
      {keys::Function(10), std::string("\0D", 2)},
  };
  for (const auto& c : cases) {
    Keyboard keyboard;
    keyboard.Press(c.key);
    EXPECT_EQ(keyboard.PollKey(), c.text) << int(c.key.ascii) << "/" << int(c.key.scan);
  }
}

// Shift, Ctrl, Alt and the locks raise the keyboard interrupt but store
// nothing: counted as presses, the buffer as it was, full or not.
TEST(Keyboard, APressWithoutAKeyIsCountedAndBuffersNothing) {
  Keyboard keyboard;
  keyboard.Press(keys::Char('a'));
  keyboard.PressWithoutKey();
  EXPECT_EQ(keyboard.presses(), 2u);
  EXPECT_EQ(keyboard.size(), 1);
  EXPECT_EQ(keyboard.PollKey(), "a");
  EXPECT_EQ(keyboard.PollKey(), "");

  for (int i = 0; i < Keyboard::kCapacity; ++i) keyboard.Press(keys::Char('b'));
  keyboard.PressWithoutKey();
  // The 3 is the first 'a' and the two presses without a key; the fill adds kCapacity more.
  EXPECT_EQ(keyboard.presses(), 3u + Keyboard::kCapacity);
  EXPECT_EQ(keyboard.size(), Keyboard::kCapacity);
}

TEST(Keyboard, APressWithoutAKeyEndsAWholeSecondPause) {
  struct ShiftAtTenthPoll : hosts::headless::Driver {
    int points = 0;
    void AtInputPoint(WaitKind kind, Pc& pc, hosts::headless::HeadlessHost&) override {
      // The && counts pause polls alone, and comparing with exactly 10 makes the press happen
      // once.
      if (kind == WaitKind::kPauseTick && ++points == 10) pc.keyboard.PressWithoutKey();
    }
  } driver;
  hosts::headless::HeadlessHost host;
  host.set_driver(&driver);
  Pc pc(host);
  const uint64_t start_tick = host.TimerCount() / kCountsPerTick;
  pc.WaitSeconds(6);
  // The first poll comes before any tick has passed, so the tenth comes after 9. Left alone, a
  // 6-second pause would last 109 ticks.
  EXPECT_EQ(host.TimerCount() / kCountsPerTick - start_tick, 9u) << "ends at the tenth poll";
  // With nothing in the buffer, the pause must have ended because of the press itself and not
  // because of a waiting key.
  EXPECT_TRUE(pc.keyboard.empty());
}

TEST(RandomSource, FirstDrawsFromTheInitialState) {
  RandomSource random;
  EXPECT_EQ(random.RandomState(), 327680u);
  const struct {
    uint32_t state;
    float value;
  } draws[] = {{11837123, 0.7055475f}, {8949370, 0.5334240f}, {9722709, 0.5795186f}};
  // Each value is the new state divided by 2^24: 11837123 / 16777216 is about 0.7055475. The rows
  // depend on their order, since each draw starts from the state the last one left.
  for (const auto& d : draws) {
    EXPECT_FLOAT_EQ(random.NextRandom(), d.value);
    EXPECT_EQ(random.RandomState(), d.state);
  }
}

TEST(RandomSource, ReseedReplacesBitsEightToTwentyThree) {
  const struct {
    uint32_t before;
    double value;
    uint32_t after;
  } cases[] = {
      {0xABCDEF, 0.0, 0x0000EF},
      {0xABCDEF, 1.0, 0x3FF0EF},
      // A time of day, widened from a single: 0x40E5181000000000, and
      // 0x40E5 ^ 0x1810 = 0x58F5.
      {0x000012, 43200.5f, 0x58F512},
      // 0x40E5180100000000: the two words share bit 0, so only an exclusive
      // or gives 0x58E4.
      {0x000012, 43200.03f, 0x58E412},
  };
  // The low byte of `before` survives in every row. For 1.0, whose bits start 0x3FF0 0x0000, the
  // exclusive or is 0x3FF0, so 0xABCDEF becomes 0x3FF0EF.
  for (const auto& c : cases) {
    RandomSource random;
    random.set_state(c.before);
    random.Reseed(c.value);
    EXPECT_EQ(random.RandomState(), c.after) << c.value;
  }
}

TEST(RandomSource, SameReseedStillDrawsDifferentValuesWhenTheLowByteDiffers) {
  RandomSource random;
  // The initial state 327680 is 0x050000, so its low byte is 0 and this reseed gives 0x3FF000.
  random.Reseed(1.0);
  const float first = random.NextRandom();
  // The test rests on this: the second reseed leaves the low byte alone, so a nonzero one makes
  // the state differ from 0x3FF000 although the seed is the same.
  ASSERT_NE(random.RandomState() & 0xFF, 0u) << "the low byte must differ from the first reseed's";
  random.Reseed(1.0);
  const float second = random.NextRandom();
  EXPECT_NE(first, second);
}

}  // namespace
}  // namespace pc
