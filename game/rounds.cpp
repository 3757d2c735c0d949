// The life of a board: a new board, the check after every move, the redraw,
// the bonus board and the end of the game.

#include "game/decisions.h"
#include "game/screens.h"
#include "game/stages.h"
#include "gfx/font.h"
#include "pc/number_text.h"

namespace game {
namespace {

void DrawBanner(Run& run, std::string_view text, int16_t x, int16_t y, int16_t colour,
                int16_t scale) {
  int16_t x_copy = x;  // DrawText advances its x
  gfx::DrawText(run.pc.screen, run.font_table, text, x_copy, y, colour, 0, scale);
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
  DrawBanner(run, kBonusRoundText, 105, 85, 11, 1);
  run.round_phase = kBonusBoard;
  run.pc.WaitSeconds(2);
  return Stage::NewGame;
}

Stage GameOver(Run& run) {
  run.pc.screen.Clear();
  DrawBanner(run, kGameOverText, 112, 84, 40, 1);
  run.pc.WaitSeconds(1);
  DrawBanner(run, "Score:" + pc::NumberText(run.score), 121, 104, 15, 0);
  run.pc.WaitSeconds(5);
  run.round_phase = kNormalBoard;
  return Stage::NewGame;
}

}  // namespace game
