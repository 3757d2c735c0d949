#pragma once
// The run as a stage begins, in a few words: the stage, the score, and
// digests of the rest of its state and of the screen. Two runs that went
// the same way agree on every mark; a recording keeps them so a replay can
// tell where it went another way.

#include <cstdint>
#include <string>

#include "game/machine.h"
#include "game/run.h"

namespace game {

struct StageMark {
  const char* stage;
  std::string score;  // exact: every digit of the double
  uint32_t state;     // the board, the group, the regions, the flags, the random source
  uint32_t screen;    // the screen's pixels, without the pointer
};

StageMark MarkOf(const Run& run, Stage stage);

}  // namespace game
