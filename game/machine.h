#pragma once
// The run as a machine of stages: Step does one stage and names the next;
// Play steps until QUIT or until the PC is asked to close.

#include "game/run.h"

namespace game {

Stage Step(Run& run, Stage stage);

// Runs from `first` until Quit, or until run.pc.closing() (the window closed,
// the script ended), which ends the run as QUIT does.
void Play(Run& run, Stage first = Stage::StartUp);

}  // namespace game
