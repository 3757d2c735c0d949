// The life of a board: a new board, the check after every move, the redraw,
// the bonus board and the end of the game.

#include "game/decisions.h"
#include "game/screens.h"
#include "game/stages.h"
#include "gfx/font.h"
#include "pc/number_text.h"

namespace game {
namespace {

// A line written between boards: where, in which colour and at which size.
struct Banner {
  int16_t x;
  int16_t y;
  int16_t colour;  // a palette index
  bool doubled;    // glyphs twice their size
};

constexpr Banner kBonusRoundBanner{.x = 105, .y = 85, .colour = 11, .doubled = true};
constexpr Banner kGameOverBanner{.x = 112, .y = 84, .colour = 40, .doubled = true};
constexpr Banner kFinalScoreBanner{.x = 121, .y = 104, .colour = 15, .doubled = false};

void DrawBanner(Run& run, std::string_view text, const Banner& banner) {
  int16_t x = banner.x;  // DrawText advances its x
  gfx::DrawText(run.pc.screen, run.font_table, text, x, banner.y, banner.colour, 0,
                banner.doubled ? 1 : 0);
}

}  // namespace

Stage NewGame(Run& run) {
  run.pc.screen.Clear();
  // On the bonus board the score carries on and the high score waits for
  // the game to end.
  if (run.round_phase == kNormalBoard) {
    if (run.score > run.high_score) run.high_score = run.score;
    run.score = 0;
  }
  run.mixup_available = 1;
  run.region_table.count = 0;
  DrawBars(run);
  return Stage::GenerateBoard;
}

Stage RoundCheck(Run& run) {
  return RoundCheckNext(run.moves_left, run.mixup_available, run.round_phase);
}

Stage Redraw(Run& run) {
  run.region_table.count = 0;
  DrawBars(run);
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) {
      if (run.board(c, r) != board::kEmpty) RegisterCell(run, c, r);
      DrawCell(run, c, r);
    }
  }
  return RedrawNext(run.moves_left, run.mixup_available);
}

Stage BonusRound(Run& run) {
  DrawBanner(run, kBonusRoundText, kBonusRoundBanner);
  run.round_phase = kBonusBoard;
  run.pc.WaitSeconds(2);
  return Stage::NewGame;
}

Stage GameOver(Run& run) {
  run.pc.screen.Clear();
  DrawBanner(run, kGameOverText, kGameOverBanner);
  run.pc.WaitSeconds(1);
  DrawBanner(run, "Score:" + pc::NumberText(run.score), kFinalScoreBanner);
  run.pc.WaitSeconds(5);
  run.round_phase = kNormalBoard;
  return Stage::NewGame;
}

}  // namespace game
