// The stages that change the board: generation, group selection, removal
// with settling and move detection, and the mix-up. The board rules are
// pure; these stages add the drawing and the pauses around them. A stage and
// the rule it wraps may share a name: the rules are always called as
// board::SelectGroup, board::RemoveGroup, the stages and the game's own
// RollColour never qualified.

#include "board/group.h"
#include "board/mixup.h"
#include "board/removal.h"
#include "game/screens.h"
#include "game/stages.h"

namespace game {
namespace {

// Long enough for the outlined group to be seen before it goes.
constexpr float kRemovalPause_s = 0.2f;
// Lets the mix-up show cell by cell.
constexpr float kMixupCellPause_s = 0.002f;

}  // namespace

Stage GenerateBoard(Run& run) {
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) {
      run.board(c, r) = RollColour(run.pc);
      RegisterCell(run, c, r);
      DrawCell(run, c, r);
    }
  }
  // No search for moves: a board without any is noticed at the first click.
  return Stage::PlayLoop;
}

Stage SelectGroup(Run& run) {
  board::SelectGroup(run.board, run.group_list, run.current_label,
                     [&run](int column, int row) { HighlightCell(run, column, row); });
  return Stage::RemoveGroup;
}

Stage RemoveGroup(Run& run) {
  run.pc.Delay(kRemovalPause_s);
  board::MoveScore tally{run.score, run.last_gain, run.last_group_size};
  board::RemoveGroup(run.board, run.group_list, tally);
  run.score = tally.score;
  run.last_gain = tally.last_gain;
  run.last_group_size = tally.last_group_size;
  board::SettleBoard(run.board);
  run.moves_left = board::FindMoves(run.board);
  return Stage::RoundCheck;
}

Stage Mixup(Run& run) {
  board::RerollBlocks(
      run.board, [&run] { return RollColour(run.pc); },
      [&run](int column, int row) {
        DrawCell(run, column, row);
        run.pc.Delay(kMixupCellPause_s);
      });
  run.mixup_available = 0;
  return Stage::Redraw;
}

}  // namespace game
