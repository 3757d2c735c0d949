// The run's pure decisions against their whole tables.

#include "game/decisions.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// A board ends only when three things meet: the word "no", a mix-up value of 0, and a phase of 1
// or 2. Phase 1 then leads to the bonus round and phase 2 to the end of the game; the other rows
// go on to the redraw.
TEST(RoundCheckNextTest, OnlyABoardWithoutMovesAndMixupEnds) {
  struct Case {
    const char* moves_left;
    int16_t mixup_available;
    int16_t round_phase;
    Stage next;
  };
  const Case cases[] = {
      {"no", 0, 1, Stage::BonusRound},
      {"no", 0, 2, Stage::GameOver},
      {"no", 1, 1, Stage::Redraw},
      {"no", 1, 2, Stage::Redraw},
      {"yes", 0, 1, Stage::Redraw},
      {"yes", 0, 2, Stage::Redraw},
      {"yes", 1, 1, Stage::Redraw},
      {"yes", 1, 2, Stage::Redraw},
      // Only the exact words and values count.
      {"", 0, 1, Stage::Redraw},
      {"No", 0, 1, Stage::Redraw},
      {"no", 0, 0, Stage::Redraw},
      {"no", 0, 3, Stage::Redraw},
      {"no", -1, 1, Stage::Redraw},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundCheckNext(c.moves_left, c.mixup_available, c.round_phase), c.next)
        << "moves " << c.moves_left << " mixup " << c.mixup_available << " phase " << c.round_phase;
  }
}

// The flag must be exactly 1 here, while RoundCheckNext ends a board only at 0. With "no" and -1
// the board is therefore neither ended there nor mixed up here, and play goes on.
TEST(RedrawNextTest, OnlyABoardWithoutMovesAndAnUnspentMixupMixesUp) {
  struct Case {
    const char* moves_left;
    int16_t mixup_available;
    Stage next;
  };
  const Case cases[] = {
      {"no", 1, Stage::Mixup},
      {"no", 0, Stage::PlayLoop},
      {"yes", 1, Stage::PlayLoop},
      {"yes", 0, Stage::PlayLoop},
      // Before the first move the moves are not looked for yet.
      {"", 1, Stage::PlayLoop},
      // Only the exact word and the flag's own value count.
      {"No", 1, Stage::PlayLoop},
      {"no", 2, Stage::PlayLoop},
      {"no", -1, Stage::PlayLoop},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RedrawNext(c.moves_left, c.mixup_available), c.next)
        << "moves " << c.moves_left << " mixup " << c.mixup_available;
  }
}

TEST(UpdatePressLatchTest, ReleaseIsSeenBeforePress) {
  struct Case {
    // 1 from the poll that takes a press until a poll finds the button up.
    int16_t latch;
    int16_t left;
    int16_t new_latch;
    bool fresh;
  };
  const Case cases[] = {
      {0, 0, 0, false},   // up, nothing taken
      {0, -1, 1, true},   // a fresh press
      {1, -1, 1, false},  // held down: taken already
      {1, 0, 0, false},   // released
  };
  for (const Case& c : cases) {
    const LatchStep step = UpdatePressLatch(c.latch, c.left);
    EXPECT_EQ(step.latch, c.new_latch) << c.latch << "," << c.left;
    EXPECT_EQ(step.fresh_press, c.fresh) << c.latch << "," << c.left;
  }
}

TEST(UpdatePressLatchTest, HeldButtonFiresOnceAndAgainAfterRelease) {
  const int16_t polls[] = {0, -1, -1, -1, 0, -1, -1, 0, 0, -1};
  const bool fires[] = {false, true, false, false, false, true, false, false, false, true};
  int16_t latch = 0;
  for (std::size_t i = 0; i < std::size(polls); ++i) {
    const LatchStep step = UpdatePressLatch(latch, polls[i]);
    // The latch has to be carried from poll to poll. The press that begins at poll 1 is still down
    // at polls 2 and 3, and a latch left at 0 would fire there again.
    latch = step.latch;
    EXPECT_EQ(step.fresh_press, fires[i]) << "poll " << i;
  }
}

TEST(DispatchLabelTest, ButtonWordsThenCells) {
  struct Case {
    const char* label;
    int16_t mixup_available;
    Stage next;
  };
  // Words are matched exactly, and what is no usable button word goes to SelectGroup, even MIXUP
  // once the mix-up is spent. A cell label is column and row, each with a leading space and one
  // more space between them: column 16, row 10 is " 16  10".
  const Case cases[] = {
      {"QUIT", 0, Stage::Quit},         {"GOVER", 1, Stage::GameOver},
      {"NEW", 1, Stage::NewGame},       {"MIXUP", 1, Stage::Mixup},
      {"MIXUP", 0, Stage::SelectGroup}, {" 1  1", 1, Stage::SelectGroup},
      {"quit", 1, Stage::SelectGroup},  {" 16  10", 0, Stage::SelectGroup},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DispatchLabel(c.label, c.mixup_available), c.next) << c.label;
  }
}

}  // namespace
}  // namespace game
