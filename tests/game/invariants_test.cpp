// Whole games played by the simple player from many start times: after every
// stage the run must still make sense.

#include <gtest/gtest.h>

#include "game/machine.h"
#include "tests/support/game_rig.h"
#include "tools/replay/auto_player.h"

namespace game {
namespace {

board::Board EmptyPattern(const board::Board& b) {
  board::Board pattern;
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) pattern(c, r) = b(c, r) != 0;
  }
  return pattern;
}

TEST(InvariantsTest, ManyRandomGames) {
  constexpr int kGames = 6;
  for (int game = 0; game < kGames; ++game) {
    SCOPED_TRACE("game " + std::to_string(game));
    // Different start times give different boards.
    test_support::GameRig rig(static_cast<uint32_t>(game) * 1234567u % 8640000u);
    replay::AutoPlayer player(
        rig.run, {.seed = static_cast<uint32_t>(game), .mixup_one_in = game % 2 ? 9 : 0});
    rig.host.set_driver(&player);
    game::Run& run = rig.run;

    double expected_score = 0;
    int mixups = 0, bonus_boards = 0, boards = 0;
    Stage stage = Stage::StartUp;
    bool over = false;
    while (!over) {
      const Stage stepped = stage;
      const double score_before = run.score;
      const int16_t phase_before = run.round_phase;
      const board::Board pattern_before = EmptyPattern(run.board);
      stage = Step(run, stage);

      for (int c = 1; c <= board::kColumns; ++c) {
        for (int r = 1; r <= board::kRows; ++r) {
          ASSERT_GE(run.board(c, r), 0);
          ASSERT_LE(run.board(c, r), 4);
        }
      }
      ASSERT_LE(run.region_table.count, 164);
      switch (stepped) {
        case Stage::NewGame:
          ++boards;
          if (phase_before == kNormalBoard) expected_score = 0;
          ASSERT_EQ(run.score, expected_score);
          break;
        case Stage::RemoveGroup: {
          const int n = run.last_group_size;
          ASSERT_GE(n, 1);
          const double gain = n > 1 ? n * n * 250.0 : 0.0;
          if (n > 1) {
            ASSERT_EQ(run.last_gain, gain);
          }
          ASSERT_EQ(run.score, score_before + gain);
          expected_score += gain;
          break;
        }
        case Stage::Mixup:
          ++mixups;
          ASSERT_EQ(EmptyPattern(run.board), pattern_before);
          ASSERT_EQ(run.mixup_available, 0);
          break;
        case Stage::BonusRound:
          ++bonus_boards;
          break;
        case Stage::GameOver:
          ASSERT_GE(run.high_score, 0);
          over = true;
          break;
        default:
          break;
      }
      ASSERT_EQ(run.score, expected_score) << StageName(stepped);
      ASSERT_NE(stage, Stage::Quit);
    }
    // The next board takes the finished game into the high score.
    const double final_score = run.score;
    Step(run, stage);
    EXPECT_EQ(run.high_score, final_score);
    EXPECT_EQ(run.score, 0);
    // A board ends only once its mix-up is spent; a game has one bonus board
    // unless its normal board was emptied and given up.
    EXPECT_GE(mixups, bonus_boards + 1);
    EXPECT_LE(bonus_boards, 1);
    EXPECT_GE(boards, 2);
    EXPECT_GT(player.clicks(), 10);
  }
}

}  // namespace
}  // namespace game
