// The headless host at rest: the polls a script waits through at the board
// pass at once, and the run prints, sounds, draws and ends exactly as
// without the rest. (run_replay.cmake compares every script in tests/replay
// with and without it.)

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/machine.h"
#include "game/program.h"
#include "pc/hardware.h"
#include "tests/support/game_rig.h"
#include "tools/replay/auto_player.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"

namespace replay {
namespace {

struct Outcome {
  std::string out, err;
  int status = 0;
  uint64_t end_count = 0;
  pc::Screen::Pixels screen{};
  uint64_t rested = 0;
};

Outcome RunScript(const std::string& text, bool rest, uint64_t time_limit_s) {
  test_support::GameRig rig(0, KWAD_DATA_DIR);
  rig.host.set_rest(rest);
  if (time_limit_s != 0) rig.host.set_time_limit_counts(time_limit_s * pc::kTimer_hz);
  std::istringstream in(text);
  ParseResult parsed = ParseScript(in);
  EXPECT_FALSE(parsed.error) << text;
  Outcome outcome;
  std::ostringstream out, err;
  ScriptDriver driver(std::move(parsed.script), rig.run, "s.script", out, err);
  rig.host.set_driver(&driver);
  outcome.status = game::RunProgram(rig.run);
  outcome.out = out.str();
  outcome.err = err.str();
  outcome.end_count = rig.host.TimerCount();
  outcome.screen = rig.pc.screen.pixels();
  outcome.rested = rig.host.rested_polls();
  return outcome;
}

TEST(HeadlessRest, SkipsOnlyPollsThatRepeatTheLast) {
  // The first board comes 109 ticks after the logo; its first poll ends the
  // ticks command.
  const struct {
    const char* what;
    const char* script;
    uint64_t time_limit_s;
    uint64_t rested;
  } cases[] = {
      // The first poll shows the pointer; from the second on, the rest of
      // the count passes at once: 999. After the click the board is drawn
      // anew and the loop entered again: 39 more.
      {"polls at the board, a click, polls",
       "ticks 109\npolls 1000\ndump\ncell 1 10\npolls 40\ndump\ntones\n", 0, 999 + 39},
      // The first poll is on tick 109; the 1925 polls after it, to the one
      // on tick 609, pass at rest. Two clicks, one at the poll after the
      // other's action: no rest between. 30 ticks then: 115 more.
      {"ticks at the board, two clicks, ticks",
       "ticks 109\nticks 500\ndump\ncell 16 10\ncell 16 9\nticks 30\ndump\ntones\n", 0, 1925 + 115},
      // A press held: given at the first poll, taken after the second.
      // Back at the board, the button still down, the loop rests from its
      // second poll on: 298 of the 300 polls.
      {"a press held, then polls", "ticks 109\nmove 11 183\npress\npolls 300\nrelease\ndump\n", 0,
       298},
      // The run's guard closes it at the end of the wait that reaches it.
      {"polls past the guard", "ticks 109\npolls 100000\n", 60, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome rested = RunScript(c.script, true, c.time_limit_s);
    const Outcome polled = RunScript(c.script, false, c.time_limit_s);
    EXPECT_EQ(rested.out, polled.out);
    EXPECT_EQ(rested.err, polled.err);
    EXPECT_EQ(rested.status, polled.status);
    EXPECT_EQ(rested.end_count, polled.end_count);
    EXPECT_TRUE(rested.screen == polled.screen);
    EXPECT_EQ(polled.rested, 0u);
    if (c.time_limit_s == 0) {
      EXPECT_EQ(rested.rested, c.rested);
    } else {
      EXPECT_GT(rested.rested, 0u);
      EXPECT_EQ(rested.end_count / pc::kTimer_hz, c.time_limit_s);
    }
  }
}

// Whole games at a player's pace, the mix-ups, the bonus board and the
// game-over screens included: the same game to the last count of the clock.
TEST(HeadlessRest, AWholeGameAtAPlayersPaceIsTheSameGame) {
  struct Game {
    int64_t clicks = 0;
    double score = 0, high_score = 0;
    uint64_t end_count = 0, rested = 0;
    std::vector<hosts::headless::ToneRecord> tones;
    pc::Screen::Pixels screen{};
    uint32_t random = 0;
  };
  for (const uint32_t seed : {0u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto play = [seed](bool rest) {
      test_support::GameRig rig(seed * 1234567u % 8640000u, KWAD_DATA_DIR);
      rig.host.set_rest(rest);
      AutoPlayer player(rig.run, {.seed = seed, .mixup_one_in = 7, .polls_before_click = 50});
      rig.host.set_driver(&player);
      game::PlayOneGame(rig.run);
      return Game{player.clicks(),         rig.run.score,
                  rig.run.high_score,      rig.host.TimerCount(),
                  rig.host.rested_polls(), rig.host.tones(),
                  rig.pc.screen.pixels(),  rig.pc.random.RandomState()};
    };
    const Game rested = play(true);
    const Game polled = play(false);
    EXPECT_EQ(rested.clicks, polled.clicks);
    EXPECT_EQ(rested.score, polled.score);
    EXPECT_EQ(rested.high_score, polled.high_score);
    EXPECT_EQ(rested.end_count, polled.end_count);
    EXPECT_EQ(rested.tones, polled.tones);
    EXPECT_TRUE(rested.screen == polled.screen);
    EXPECT_EQ(rested.random, polled.random);
    EXPECT_EQ(polled.rested, 0u);
    // Of the 50 polls before each click the first, the loop just entered,
    // runs; the other 49 pass at rest.
    EXPECT_EQ(rested.rested, static_cast<uint64_t>(rested.clicks) * 49);
  }
}

}  // namespace
}  // namespace replay
