#pragma once
// The program's entry: a whole run on the given PC.

#include "game/machine.h"
#include "game/run.h"
#include "pc/pc.h"

namespace game {

// Plays from start-up until QUIT or a close request, then restores the
// display and returns 0. A fatal error anywhere in the run is reported here
// (its key wait included) and gives the report's exit status, 1.
int RunProgram(pc::Pc& pc);

// The same on a run made by the caller, who can watch its state meanwhile
// (the replay tool, tests), and be told of each stage as it begins.
int RunProgram(Run& run, StageObserver* observer = nullptr);

}  // namespace game
