#pragma once
// The pure decisions of the run, kept apart from drawing and waiting so that
// each can be checked against its whole table.

#include <cstdint>
#include <string_view>

#include "game/machine.h"

namespace game {

// After move detection: a board with no move left and its mix-up spent ends
// (the bonus board follows a normal board, the game ends after the bonus
// board); everything else is redrawn.
Stage RoundCheckNext(std::string_view moves_left, int16_t mixup_available, int16_t round_phase);

// After the redraw: a board without moves whose mix-up is unspent mixes up
// by itself; everything else goes back to the play loop.
Stage RedrawNext(std::string_view moves_left, int16_t mixup_available);

struct LatchStep {
  int16_t latch;
  bool fresh_press;
};

// One poll of the left button (`left` -1 down, 0 up). The release is seen
// first, so up at one poll and down at the next is a new press; a button
// held down counts once.
LatchStep UpdatePressLatch(int16_t latch, int16_t left);

// Where a hit on the region labelled `label` leads. MIXUP counts only while
// the board's mix-up is unspent; every other label is a cell's key.
Stage DispatchLabel(std::string_view label, int16_t mixup_available);

}  // namespace game
