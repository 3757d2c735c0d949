#pragma once
// The colour of a new block, from one value of the random source.

#include "board/board.h"

namespace board {

// draw is the random source's value k / 2^24 (k in 0..16777215). The colour
// is draw * 3 + 1 rounded to the nearest whole number, a half to the even
// one: red for k up to 2796202, blue up to 8388608 (0.5 is the only exact
// half), green up to 13981013, yellow above. Red and yellow come half as
// often as blue and green. A value outside [0, 1) still gives a colour.
CellColour RollColour(float draw);

}  // namespace board
