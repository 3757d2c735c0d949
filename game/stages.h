#pragma once
// The stages of the run. Each does one stage's work on the run and returns
// the stage it hands on to; none calls another. Where each may go is the
// graph in machine.h; which file holds which, game/README.md.

#include "game/machine.h"

namespace game {

// Display mode, font, mouse routine, frame pieces and text cursor, then the
// logo and the credit line for up to six seconds (a key cuts it short).
Stage StartUp(Run& run);

// Polls the mouse once a display frame until a fresh press of the left
// button hits a click region, then dispatches on the region's label.
Stage PlayLoop(Run& run);

// A new board: the high score settled and the score reset on a normal
// board, a fresh mix-up, the bars and buttons drawn and registered.
Stage NewGame(Run& run);

// Every cell gets a random colour, is registered as a click region and drawn.
Stage GenerateBoard(Run& run);

// The clicked cell's group, outlined cell by cell as it joins.
Stage SelectGroup(Run& run);

// A short pause, then the group scored and emptied, the board settled and
// the moves left looked for.
Stage RemoveGroup(Run& run);

Stage RoundCheck(Run& run);

// Bars, buttons and every cell drawn anew over the screen, the click regions
// rebuilt; the mix-up runs by itself on a board without moves.
Stage Redraw(Run& run);

Stage BonusRound(Run& run);
Stage GameOver(Run& run);

// Every block re-rolled and drawn at once, a very short pause after each.
Stage Mixup(Run& run);

}  // namespace game
