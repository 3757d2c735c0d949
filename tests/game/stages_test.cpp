// Each stage on a run whose state is set up directly, on fixture pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/cell_key.h"
#include "game/cell_geometry.h"
#include "game/machine.h"
#include "game/pointer_mapping.h"
#include "game/program.h"
#include "game/stages.h"
#include "hosts/common/wait_policy.h"
#include "pc/image_block.h"
#include "tests/support/board_picture.h"
#include "tests/support/game_rig.h"

namespace game {
namespace {

using hosts::headless::HeadlessHost;
using pc::WaitKind;
using test_support::BoardFromPicture;
using test_support::FunctionDriver;
using test_support::GameRig;
using test_support::kCellInk;

// Red and blue alternating: no two neighbours match.
void SetCheckerboard(Run& run) {
  for (int c = 1; c <= board::kColumns; ++c) {
    // One step to a side changes c + r by one and so flips the colour: (1, 1) is 1, (1, 2) and (2,
    // 1) are 2. Colours 3 and 4 stay free for the groups a test puts in.
    for (int r = 1; r <= board::kRows; ++r) run.board(c, r) = static_cast<int16_t>(1 + (c + r) % 2);
  }
}

uint8_t CellInkOnScreen(const Run& run, int c, int r) {
  // The middle of the 19 x 17 cell picture, which the outline of a selected cell does not touch.
  return run.pc.screen.At(CellLeft(c) + 9, CellTop(r) + 8);
}

uint8_t BlockPixel(const pc::BlockStore& block, int x, int y) {
  // Pixels follow the header row by row, one byte each.
  return block[pc::kBlockHeaderBytes + y * pc::BlockWidth(block) + x];
}

std::vector<std::string> Group(const Run& run) {
  std::vector<std::string> keys;
  for (int i = 1; i <= board::kCells; ++i) {
    // The list counts from 1 and an empty string marks an unused entry. The keys come out in list
    // order, so a test can check the order in which cells were found.
    if (!run.group_list[i].empty()) keys.push_back(run.group_list[i]);
  }
  return keys;
}

int CountEmpty(const Run& run) {
  int n = 0;
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) n += run.board(c, r) == 0;
  }
  return n;
}

TEST(StartUpTest, CutsPiecesShowsLogoForSixSecondsAndClears) {
  GameRig rig;
  bool seen_logo = false;
  FunctionDriver driver([&](WaitKind kind, pc::Pc& pc, HeadlessHost&) {
    // Looks only at the first tick of the pause, when the logo must already be drawn.
    if (kind != WaitKind::kPauseTick || seen_logo) return;
    seen_logo = true;
    EXPECT_EQ(pc.screen.At(70, 40), test_support::kLogoInk);
    EXPECT_EQ(pc.screen.At(0, 0), 0) << "the cursor picture is cleared before the logo";
    EXPECT_FALSE(pc.mouse.pointer_shown());
  });
  rig.host.set_driver(&driver);

  const uint64_t start = rig.ticks();
  EXPECT_EQ(Step(rig.run, Stage::StartUp), Stage::NewGame);
  EXPECT_TRUE(seen_logo);
  // The timer ticks about 18.2 times a second, so six seconds come to 109 whole ticks.
  EXPECT_EQ(rig.ticks() - start, 109u);
  EXPECT_EQ(rig.run.round_phase, 1);
  EXPECT_EQ(rig.run.region_table.count, 0) << "the credit line is not a region";
  EXPECT_FALSE(rig.pc.mouse.pointer_shown());
  for (uint8_t pixel : rig.pc.screen.pixels()) ASSERT_EQ(pixel, 0);

  // The window picture's pixel (x, y) is 1 + x + 39 y, the cursor's 100 + x + 6 y.
  const auto window = [](int x, int y) { return static_cast<uint8_t>(1 + x + 39 * y); };
  // The pieces start at x 0, 9 and 30 and at y 0, 16 and 25 of the 39 x 41 picture, so pixel (8,
  // 0) of the right piece comes from (38, 16). Values wrap at 256: pixel (38, 40) would be 1599
  // and is stored as 63.
  const gfx::FrameSprites& f = rig.run.frame_sprites;
  EXPECT_EQ(BlockPixel(f.top_left, 8, 15), window(8, 15));
  EXPECT_EQ(BlockPixel(f.top, 0, 3), window(9, 3));
  EXPECT_EQ(BlockPixel(f.top_right, 0, 0), window(30, 0));
  EXPECT_EQ(BlockPixel(f.left, 4, 0), window(4, 16));
  EXPECT_EQ(BlockPixel(f.right, 8, 0), window(38, 16));
  EXPECT_EQ(BlockPixel(f.bottom_left, 0, 0), window(0, 25));
  EXPECT_EQ(BlockPixel(f.bottom, 0, 15), window(9, 40));
  EXPECT_EQ(BlockPixel(f.bottom_right, 8, 15), window(38, 40));
  const pc::BlockStore& cursor = rig.run.cursor_sprite.block;
  EXPECT_EQ(pc::BlockWidth(cursor), 6);
  EXPECT_EQ(pc::BlockHeight(cursor), 8);
  // 147 fits in a byte, so the cursor's value needs no cast like the window's.
  EXPECT_EQ(BlockPixel(cursor, 5, 7), 100 + 5 + 6 * 7);
}

TEST(StartUpTest, KeyCutsTheLogoShortAndMouseButtonsDoNot) {
  struct Case {
    bool key;
    uint64_t ticks;
  };
  // A key pressed at the eleventh tick of the pause ends it there, ten ticks in.
  for (const Case c : {Case{false, 109}, Case{true, 10}}) {
    GameRig rig;
    int pause_ticks = 0;
    FunctionDriver driver([&](WaitKind kind, pc::Pc& pc, HeadlessHost&) {
      if (kind != WaitKind::kPauseTick) return;
      // The left button goes down at odd ticks and up at even ones, so the pause sees presses as
      // well as releases and must still last its 109 ticks. The count is raised here, before the
      // next line compares it.
      pc.mouse.SetButtons(++pause_ticks % 2 ? pc::kLeftButton : 0);
      if (c.key && pause_ticks == 11) pc.keyboard.Press(pc::keys::kSpace);
    });
    rig.host.set_driver(&driver);
    const uint64_t start = rig.ticks();
    Step(rig.run, Stage::StartUp);
    EXPECT_EQ(rig.ticks() - start, c.ticks) << "key " << c.key;
  }
}

TEST(NewGameTest, HighScoreAndScoreByRoundPhase) {
  struct Case {
    int16_t phase;
    double score, high_score;
    double new_score, new_high_score;
  };
  const Case cases[] = {
      {1, 5000, 1000, 0, 5000},     // a better game counts
      {1, 1000, 1000, 0, 1000},     // an equal one changes nothing
      {1, 250, 1000, 0, 1000},      // a worse one neither
      {2, 5000, 1000, 5000, 1000},  // the bonus board carries the score on
  };
  for (const Case& c : cases) {
    GameRig rig;
    rig.run.round_phase = c.phase;
    rig.run.score = c.score;
    rig.run.high_score = c.high_score;
    rig.run.last_gain = 750;
    // A stale count: the stage must start the table anew and end with 4 regions, not add its
    // buttons to the 99.
    rig.run.region_table.count = 99;
    EXPECT_EQ(Step(rig.run, Stage::NewGame), Stage::GenerateBoard);
    EXPECT_EQ(rig.run.score, c.new_score) << "phase " << c.phase << " score " << c.score;
    EXPECT_EQ(rig.run.high_score, c.new_high_score) << "phase " << c.phase << " score " << c.score;
    EXPECT_EQ(rig.run.last_gain, 750) << "kept from the board before";
    EXPECT_EQ(rig.run.mixup_available, 1);
    EXPECT_EQ(rig.run.round_phase, c.phase);
    ASSERT_EQ(rig.run.region_table.count, 4);
    // Regions count from 1, so the first entry only fills place 0.
    const char* labels[] = {"", "QUIT", "NEW", "GOVER", "MIXUP"};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(rig.run.region_table.label[i], labels[i]);
  }
}

TEST(GenerateBoardTest, FillsRegistersAndDrawsEveryCellInColumnOrder) {
  GameRig rig;
  rig.run.round_phase = 1;
  // Registers the four buttons, after which the cells take entries 5 to 164.
  Step(rig.run, Stage::NewGame);
  // Raw timer counts, 65536 to a tick, so that even a wait shorter than a tick would show.
  const uint64_t start = rig.host.TimerCount();
  EXPECT_EQ(Step(rig.run, Stage::GenerateBoard), Stage::PlayLoop);
  EXPECT_EQ(rig.host.TimerCount(), start) << "generation does not wait";
  EXPECT_EQ(rig.run.moves_left, "") << "no search for moves follows generation";

  const gfx::RegionTable& regions = rig.run.region_table;
  ASSERT_EQ(regions.count, 164);
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) {
      // Column by column, ten rows each, after the four buttons: (1, 1) is 5, (2, 1) is 15 and
      // (16, 10) is 164.
      const int i = 4 + 10 * (c - 1) + r;
      const board::CellColour colour = rig.run.board(c, r);
      ASSERT_GE(colour, 1);
      ASSERT_LE(colour, 4);
      EXPECT_EQ(regions.label[i], board::MakeCellKey(c, r));
      EXPECT_EQ(regions.left[i], CellLeft(c));
      EXPECT_EQ(regions.top[i], CellTop(r));
      // One more each way than the 19 x 17 cell picture.
      EXPECT_EQ(regions.width[i], 20);
      EXPECT_EQ(regions.height[i], 18);
      EXPECT_EQ(CellInkOnScreen(rig.run, c, r), kCellInk[colour]) << c << "," << r;
    }
  }
}

TEST(SelectGroupTest, SquareIsFoundBreadthFirstAndOutlined) {
  GameRig rig;
  SetCheckerboard(rig.run);
  // The square is the only green on the board, so the group must be exactly these four cells.
  for (auto [c, r] : {std::pair{5, 5}, {5, 6}, {6, 5}, {6, 6}}) rig.run.board(c, r) = 3;
  rig.run.moves_left = "yes";
  // The board was set directly and is not on the screen yet. Redraw puts it there, and the ink
  // checks below depend on that.
  Step(rig.run, Stage::Redraw);
  const board::Board before = rig.run.board;

  rig.run.current_label = board::MakeCellKey(5, 5);
  EXPECT_EQ(Step(rig.run, Stage::SelectGroup), Stage::RemoveGroup);
  // Both neighbours of (5, 5) come before (6, 6), which is two steps away. A depth first search
  // going through (5, 6) would have listed (6, 6) ahead of (6, 5).
  EXPECT_EQ(Group(rig.run), (std::vector<std::string>{" 5  5", " 5  6", " 6  5", " 6  6"}));
  EXPECT_EQ(rig.run.board, before);
  // Outlines 19 x 17 from each member's origin; the neighbours keep none.
  for (auto [c, r] : {std::pair{5, 5}, {5, 6}, {6, 5}, {6, 6}}) {
    const int x = CellLeft(c), y = CellTop(r);
    EXPECT_EQ(rig.pc.screen.At(x, y), 15);
    // The corner opposite the origin: 19 x 17 pixels end at offsets 18 and 16.
    EXPECT_EQ(rig.pc.screen.At(x + 18, y + 16), 15);
    EXPECT_EQ(rig.pc.screen.At(x + 9, y + 8), kCellInk[3]);
  }
  // The cells left and right of the square still show their own ink at the corner where an outline
  // of theirs would begin.
  EXPECT_EQ(rig.pc.screen.At(CellLeft(4), CellTop(5)), kCellInk[rig.run.board(4, 5)]);
  EXPECT_EQ(rig.pc.screen.At(CellLeft(7), CellTop(6)), kCellInk[rig.run.board(7, 6)]);
}

TEST(RemoveGroupTest, PairThenTripleScoreAfterTheirPause) {
  GameRig rig;
  SetCheckerboard(rig.run);
  // A green pair in column 1 and a yellow triple in column 9.
  rig.run.board(1, 9) = rig.run.board(1, 10) = 3;
  rig.run.board(9, 8) = rig.run.board(9, 9) = rig.run.board(9, 10) = 4;
  struct Move {
    int c, r;
    double gain, score;
    int16_t size;
  };
  // A group of n scores n * n * 250: 2 gives 1000 and 3 gives 2250. Both moves are made on one
  // run, so the second score is 1000 + 2250 = 3250.
  for (const Move m : {Move{1, 10, 1000, 1000, 2}, Move{9, 10, 2250, 3250, 3}}) {
    rig.run.current_label = board::MakeCellKey(m.c, m.r);
    Step(rig.run, Stage::SelectGroup);
    const auto screen_before = rig.pc.screen.pixels();
    const float time_before = rig.pc.TimeOfDay();
    EXPECT_EQ(Step(rig.run, Stage::RemoveGroup), Stage::RoundCheck);
    EXPECT_GT(rig.pc.TimeOfDay(), time_before + 0.2f);
    // The clock moves in steps of about 0.055 s, so the first reading past the 0.2 s pause can lie
    // near 0.255 and still has to pass.
    EXPECT_LT(rig.pc.TimeOfDay(), time_before + 0.27f);
    EXPECT_EQ(rig.run.last_gain, m.gain);
    EXPECT_EQ(rig.run.score, m.score);
    EXPECT_EQ(rig.run.last_group_size, m.size);
    EXPECT_EQ(rig.pc.screen.pixels(), screen_before) << "removal draws nothing";
  }
  // The pair and the triple, 2 + 3 cells.
  EXPECT_EQ(CountEmpty(rig.run), 5);
  // Column 9 falls by three, an odd number, so its colours change places against columns 8 and 10
  // and now match them. The pair's fall of two leaves column 1 in step with column 2.
  EXPECT_EQ(rig.run.moves_left, "yes") << "the settled columns meet equal colours";
}

TEST(RemoveGroupTest, LoneBlockRemovesNothingButLooksForMoves) {
  GameRig rig;
  SetCheckerboard(rig.run);
  rig.run.score = 4000;
  // A value the lone block must leave alone, although one block forms a group of size 1.
  rig.run.last_gain = 4000;
  // Set to "yes" so that the "no" expected at the end can only come from a new search, which finds
  // no equal neighbours on the checkerboard.
  rig.run.moves_left = "yes";
  const board::Board before = rig.run.board;
  rig.run.current_label = board::MakeCellKey(3, 3);
  Step(rig.run, Stage::SelectGroup);
  Step(rig.run, Stage::RemoveGroup);
  EXPECT_EQ(rig.run.board, before);
  EXPECT_EQ(rig.run.score, 4000);
  EXPECT_EQ(rig.run.last_gain, 4000);
  EXPECT_EQ(rig.run.last_group_size, 1);
  EXPECT_EQ(rig.run.moves_left, "no");
}

TEST(RedrawTest, RegistersNonEmptyCellsAndDrawsBlanks) {
  struct Case {
    int16_t mixup;
    const char* moves;
    int buttons;
    Stage next;
  };
  // The MIXUP button is registered only while the mix-up is unspent, so there are four buttons
  // with it and three without.
  const Case cases[] = {
      {1, "yes", 4, Stage::PlayLoop},
      {1, "no", 4, Stage::Mixup},
      {0, "no", 3, Stage::PlayLoop},
      {1, "", 4, Stage::PlayLoop},
  };
  for (const Case& c : cases) {
    GameRig rig;
    rig.run.board = BoardFromPicture({
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "...............R",
        "..............BG",
        ".............YRB",
    });
    rig.run.mixup_available = c.mixup;
    rig.run.moves_left = c.moves;
    // A stale count again; the table must be built anew, with the buttons and the six blocks only.
    rig.run.region_table.count = 50;
    EXPECT_EQ(Step(rig.run, Stage::Redraw), c.next) << c.mixup << c.moves;
    const gfx::RegionTable& regions = rig.run.region_table;
    ASSERT_EQ(regions.count, c.buttons + 6);
    EXPECT_EQ(regions.label[3], "GOVER");
    // Without the MIXUP button entry 4 is already the first block, " 14  10".
    EXPECT_EQ(regions.label[4] == "MIXUP", c.mixup == 1);
    // Column order: (14,10), (15,9), (15,10), (16,8), (16,9), (16,10).
    EXPECT_EQ(regions.label[c.buttons + 1], " 14  10");
    EXPECT_EQ(regions.label[c.buttons + 6], " 16  10");
    EXPECT_EQ(CellInkOnScreen(rig.run, 1, 1), kCellInk[0]);
    EXPECT_EQ(CellInkOnScreen(rig.run, 16, 8), kCellInk[1]);
    EXPECT_EQ(CellInkOnScreen(rig.run, 14, 10), kCellInk[4]);
  }
}

TEST(MixupTest, RerollsBlocksKeepsEmptiesAndSpendsTheMixup) {
  GameRig rig;
  SetCheckerboard(rig.run);
  for (int c = 1; c <= 6; ++c) {
    for (int r = 1; r <= board::kRows; ++r) rig.run.board(c, r) = 0;
  }
  // A single block among the emptied columns must be rerolled where it stands. With the ten full
  // columns 7 to 16 it makes 101 blocks.
  rig.run.board(2, 10) = 4;
  rig.run.mixup_available = 1;
  rig.run.moves_left = "no";
  rig.run.score = 1000;
  const board::Board before = rig.run.board;
  const uint64_t start = rig.ticks();
  EXPECT_EQ(Step(rig.run, Stage::Mixup), Stage::Redraw);
  EXPECT_EQ(rig.run.mixup_available, 0);
  EXPECT_EQ(rig.run.moves_left, "no") << "not looked for again";
  EXPECT_EQ(rig.run.score, 1000);
  int changed = 0;
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) {
      EXPECT_EQ(rig.run.board(c, r) == 0, before(c, r) == 0) << c << "," << r;
      // A reroll may give a block its old colour again, so the test asks only that some block has
      // changed, not how many.
      changed += rig.run.board(c, r) != before(c, r);
      if (rig.run.board(c, r) != 0) {
        EXPECT_EQ(CellInkOnScreen(rig.run, c, r), kCellInk[rig.run.board(c, r)]);
      }
    }
  }
  EXPECT_GT(changed, 0);
  // Each of the 101 blocks waits for the next change of the clock reading.
  EXPECT_GE(rig.ticks() - start, 101u);
}

TEST(MixupTest, EmptyBoardWaitsNowhere) {
  GameRig rig;
  rig.run.mixup_available = 1;
  // Counts rather than ticks, so a wait of less than one tick would not go unnoticed.
  const uint64_t start = rig.host.TimerCount();
  EXPECT_EQ(Step(rig.run, Stage::Mixup), Stage::Redraw);
  EXPECT_EQ(rig.host.TimerCount(), start);
  EXPECT_EQ(rig.run.mixup_available, 0);
}

TEST(RoundEndTest, BannersPausesAndPhases) {
  struct Case {
    Stage stage;
    int16_t phase_before;
    int16_t phase_after;
    std::vector<int> key_polls;  // the pause polls, counted from 1, that see a key
    uint64_t ticks;
  };
  // Without a key the bonus banner stays 36 ticks, about 2 s. The end of the game takes 109: a
  // first pause of about 1 s, 18 ticks, and the 5 s one, 91 ticks.
  const Case cases[] = {
      {Stage::BonusRound, 1, 2, {}, 36},
      {Stage::BonusRound, 1, 2, {1}, 0},
      {Stage::GameOver, 2, 1, {}, 109},
      {Stage::GameOver, 1, 1, {}, 109},
      {Stage::GameOver, 2, 1, {1, 2}, 0},  // a key at the first tick of each pause ends it there
      // A key ends only the pause it falls in: the 5 s pause runs to its end
      // or to a key of its own, the tenth poll of it nine ticks in.
      {Stage::GameOver, 2, 1, {1}, 91},
      {Stage::GameOver, 2, 1, {1, 11}, 9},
  };
  for (const Case& c : cases) {
    GameRig rig;
    rig.run.font_table.fill(1);  // every glyph solid ink
    rig.run.round_phase = c.phase_before;
    rig.run.score = 12500;
    // A background other than 0 tells the two stages apart: the corner reads 0 after a clear and 7
    // without one.
    rig.pc.screen.WritablePixels().fill(7);
    int pause_polls = 0;
    FunctionDriver driver([&](WaitKind kind, pc::Pc& pc, HeadlessHost&) {
      if (kind != WaitKind::kPauseTick) return;
      // The count runs on across both pauses. With {1, 11}, poll 1 ends the first pause at once
      // and polls 2 to 11 are the first ten of the second.
      if (std::ranges::count(c.key_polls, ++pause_polls) > 0) {
        pc.keyboard.Press(pc::keys::Char('x'));
      }
    });
    rig.host.set_driver(&driver);
    const uint64_t start = rig.ticks();
    EXPECT_EQ(Step(rig.run, c.stage), Stage::NewGame);
    EXPECT_EQ(rig.ticks() - start, c.ticks) << StageName(c.stage) << " keys " << c.key_polls.size()
                                            << " after " << pause_polls << " polls";
    EXPECT_EQ(rig.run.round_phase, c.phase_after);
    // Left for NewGame, which moves the score into the high score or carries it on, depending on
    // the phase.
    EXPECT_EQ(rig.run.score, 12500);
    const pc::Screen& s = rig.pc.screen;
    if (c.stage == Stage::BonusRound) {
      // "bonus round" at double size over the board: 11 glyphs of 10 x 14.
      EXPECT_EQ(s.At(105, 85), 11);
      // Eleven glyphs of 10 pixels cover x 105 to 214, so offset 109 is the last inked column and
      // offset 110 shows the background again.
      EXPECT_EQ(s.At(105 + 109, 85 + 13), 11);
      EXPECT_EQ(s.At(105 + 110, 85), 7);
      EXPECT_EQ(s.At(0, 0), 7) << "drawn without clearing";
    } else {
      EXPECT_EQ(s.At(0, 0), 0) << "cleared first";
      EXPECT_EQ(s.At(112 + 89, 84 + 13), 40);  // "game over", 9 glyphs
      // "Score: 12500" at normal size: 12 glyphs of 5 x 7, drawn only after the
      // first pause, so a key during it still leaves the line drawn.
      EXPECT_EQ(s.At(121, 104), 15);
      // Twelve glyphs of 5 pixels make 60 columns: offset 59 still has ink, offset 60 does not.
      EXPECT_EQ(s.At(121 + 59, 104 + 6), 15);
      EXPECT_EQ(s.At(121 + 60, 104), 0);
    }
  }
}

// A play loop fed one mouse state per poll: (x, y, left down).
struct Poll {
  int x, y;
  bool down;
};

// `down_buttons` are the buttons a poll marked down holds.
class PollFeeder {
 public:
  explicit PollFeeder(std::vector<Poll> polls, uint16_t down_buttons = pc::kLeftButton)
      : polls_(std::move(polls)), down_buttons_(down_buttons) {}
  void operator()(WaitKind kind, pc::Pc& pc, HeadlessHost&) {
    // The play loop waits for one retrace per poll, so other kinds of wait must not use up a state
    // from the list.
    if (kind != WaitKind::kRetrace) return;
    // When the list is used up, a close request makes the play loop return Quit; otherwise it
    // would go on polling.
    if (next_ == polls_.size()) {
      pc.RequestClose();
      return;
    }
    const Poll& p = polls_[next_++];
    PointMouseAt(pc.mouse, p.x, p.y);
    pc.mouse.SetButtons(p.down ? down_buttons_ : 0);
  }
  // Also counts the state handed out during the wait in which the loop took its press.
  std::size_t polls_fed() const { return next_; }

 private:
  std::vector<Poll> polls_;
  uint16_t down_buttons_;
  std::size_t next_ = 0;
};

TEST(PlayLoopTest, HeldPressFiresOnceAndBoundariesHitNothing) {
  GameRig rig;
  rig.run.round_phase = 1;
  Step(rig.run, Stage::NewGame);
  Step(rig.run, Stage::GenerateBoard);
  // NEW spans x 205..245, y 2..10: inside is 206..244, 3..9.
  PollFeeder feeder({
      {206, 6, true},  // read at the next poll: NEW
      {206, 6, true},  // held through the new board
      {206, 6, true},
      {206, 6, false},  // released
      {205, 6, true},   // on NEW's left edge: nothing
      {205, 6, false},
      {225, 2, true},  // on its top edge
      {225, 2, false},
      {21, 20, true},  // the line between cells (1,1) and (2,1)
      {21, 20, false},
      {225, 9, true},  // inside again: NEW
      {225, 9, false},
  });
  // std::function copies what it is given. The reference keeps the count in `feeder` itself, where
  // the test reads it.
  FunctionDriver driver(std::ref(feeder));
  rig.host.set_driver(&driver);

  EXPECT_EQ(Step(rig.run, Stage::PlayLoop), Stage::NewGame);
  EXPECT_EQ(rig.run.current_label, "NEW");
  // The first poll reads the mouse before its wait brings the press. The second reads the press,
  // waits once more, which feeds the second state, and then takes it.
  EXPECT_EQ(feeder.polls_fed(), 2u) << "the press read at a poll counts at that poll";
  EXPECT_FALSE(rig.pc.mouse.pointer_shown());
  EXPECT_EQ(rig.host.tones().size(), 1u);
  Step(rig.run, Stage::NewGame);
  Step(rig.run, Stage::GenerateBoard);
  // The button is still down from the first press. The latch lives in the run and not in the loop,
  // so entering the loop again does not make the held press fresh.
  EXPECT_EQ(Step(rig.run, Stage::PlayLoop), Stage::NewGame);
  EXPECT_EQ(feeder.polls_fed(), 12u) << "only the last press hit";
  EXPECT_EQ(rig.host.tones().size(), 2u);
  EXPECT_EQ(rig.host.tones()[1].frequency_hz, 9000);
  // One timer tick.
  EXPECT_EQ(rig.host.tones()[1].duration_counts, 65536u);
  EXPECT_EQ(Step(rig.run, Stage::PlayLoop), Stage::Quit) << "a close request ends the loop";
}

TEST(PlayLoopTest, TheRightButtonIsNeverAPress) {
  GameRig rig;
  rig.run.round_phase = 1;
  Step(rig.run, Stage::NewGame);
  Step(rig.run, Stage::GenerateBoard);
  // Right clicks on NEW and on a block, one held over several polls.
  PollFeeder feeder({{225, 6, true},
                     {225, 6, false},
                     {225, 6, true},
                     {225, 6, true},
                     {225, 6, false},
                     {11, 21, true},
                     {11, 21, false}},
                    pc::kRightButton);
  FunctionDriver driver(std::ref(feeder));
  rig.host.set_driver(&driver);
  EXPECT_EQ(Step(rig.run, Stage::PlayLoop), Stage::Quit) << "polled until the run closed";
  // All seven states are handed out; the eighth wait closes the run.
  EXPECT_EQ(feeder.polls_fed(), 7u);
  EXPECT_EQ(rig.run.press_latch, 0);
  EXPECT_EQ(rig.run.current_label, "");
  EXPECT_TRUE(rig.host.tones().empty());
  // A close leaves the pointer shown, while a press that hits a region hides it before the stage
  // returns.
  EXPECT_TRUE(rig.pc.mouse.pointer_shown());
}

// What the play loop does between its polls, as the PC records it, lets a
// host rest from the second poll after any input on, never sooner: the
// press read before a wait is only taken after it.
TEST(PlayLoopTest, RestsFromTheSecondPollWithoutInput) {
  GameRig rig;
  rig.run.round_phase = 1;
  Step(rig.run, Stage::NewGame);
  Step(rig.run, Stage::GenerateBoard);
  // An input given during one wait is first seen by the poll after it: the move at index 2 forbids
  // rest at index 3, and index 4 may rest again.
  const struct {
    const char* input;
    bool rests;  // as the poll begins, before its input
  } polls[] = {
      {"", false},  // the loop just entered: the pointer shown, the board drawn
      {"", true},      {"move", true},    {"", false}, {"", true},
      {"press", true},  // on the status bar: no region
      {"", false},      // the press is taken after this wait, and hits nothing
      {"", true},      {"release", true}, {"", false}, {"", true},
  };
  std::size_t next = 0;
  std::vector<bool> rests;
  FunctionDriver driver([&](WaitKind kind, pc::Pc& pc, HeadlessHost&) {
    if (kind != WaitKind::kRetrace) return;
    // Taken before this wait's own input is set, so it reflects only what the loop did up to here.
    rests.push_back(hosts::MayRest(pc.retrace_record()));
    if (next == std::size(polls)) return pc.RequestClose();
    const std::string input = polls[next++].input;
    if (input == "move") PointMouseAt(pc.mouse, 150, 196);
    if (input == "press") pc.mouse.SetButtons(pc::kLeftButton);
    if (input == "release") pc.mouse.SetButtons(0);
  });
  rig.host.set_driver(&driver);
  EXPECT_EQ(Step(rig.run, Stage::PlayLoop), Stage::Quit);
  // The wait that closes the run is recorded too, which makes one entry more than there are
  // inputs; the loop below leaves it out.
  ASSERT_EQ(rests.size(), std::size(polls) + 1);
  for (std::size_t i = 0; i < std::size(polls); ++i) {
    EXPECT_EQ(rests[i], polls[i].rests) << "poll " << i;
  }
  EXPECT_TRUE(rig.host.tones().empty()) << "the press hit nothing";
}

TEST(PlayLoopTest, PointerShowsOnlyWhileThePlayLoopPolls) {
  GameRig rig;
  std::vector<bool> shown;
  FunctionDriver driver([&](WaitKind kind, pc::Pc& pc, HeadlessHost&) {
    // Records waits of every kind, so the exact size below also shows that nothing between the
    // logo and the first poll waits.
    shown.push_back(pc.mouse.pointer_shown());
    if (kind == WaitKind::kRetrace) pc.RequestClose();
  });
  rig.host.set_driver(&driver);
  EXPECT_EQ(RunProgram(rig.run), 0);
  ASSERT_EQ(shown.size(), 110u);  // 109 logo ticks and one poll
  for (std::size_t i = 0; i < 109; ++i) ASSERT_FALSE(shown[i]);
  EXPECT_TRUE(shown.back());
  EXPECT_TRUE(rig.host.display_left());
}

TEST(RunProgramTest, MissingCellPictureGivesTheReportAndStatusOne) {
  GameRig rig;
  // Taken away after the rig is built but before the program runs, which is when the loss has to
  // be noticed.
  std::filesystem::remove(rig.dir.path() / "GREEN.img");
  FunctionDriver driver([&](WaitKind kind, pc::Pc& pc, HeadlessHost&) {
    // The report waits for a key before the program ends, so the driver presses one at that wait.
    if (kind == WaitKind::kFatalKey) pc.keyboard.Press(pc::keys::kEnter);
  });
  rig.host.set_driver(&driver);
  EXPECT_EQ(RunProgram(rig.run), 1);
  EXPECT_NE(rig.host.console().find("File not found in module KWAD"), std::string::npos)
      << rig.host.console();
  EXPECT_NE(rig.host.console().find("Hit any key to return to system"), std::string::npos);
  EXPECT_TRUE(rig.host.display_left());
}

}  // namespace
}  // namespace game
