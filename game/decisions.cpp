/*
 * Picks the next stage by comparing the values passed in, and changes no state of the run. The new
 * latch is returned, so the caller has to store it before the next poll.
 */
#include "game/decisions.h"

#include "board/removal.h"

namespace game {

Stage RoundCheckNext(std::string_view moves_left, int16_t mixup_available, int16_t round_phase) {
  if (moves_left == board::kMovesNo && mixup_available == 0) {
    if (round_phase == kNormalBoard) return Stage::BonusRound;
    if (round_phase == kBonusBoard) return Stage::GameOver;
  }
  return Stage::Redraw;
}

Stage RedrawNext(std::string_view moves_left, int16_t mixup_available) {
  if (moves_left == board::kMovesNo && mixup_available == 1) return Stage::Mixup;
  return Stage::PlayLoop;
}

LatchStep UpdatePressLatch(int16_t latch, int16_t left) {
  if (latch == 1 && left == 0) latch = 0;
  // Polls of 0, -1, -1 from latch 1 give latches 0, 1, 1, with a fresh press only at the second.
  if (latch == 0 && left == -1) return {1, true};
  return {latch, false};
}

Stage DispatchLabel(std::string_view label, int16_t mixup_available) {
  if (label == "QUIT") return Stage::Quit;
  if (label == "GOVER") return Stage::GameOver;
  if (label == "NEW") return Stage::NewGame;
  if (label == "MIXUP" && mixup_available != 0) return Stage::Mixup;
  return Stage::SelectGroup;
}

}  // namespace game
