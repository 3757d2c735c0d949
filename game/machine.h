#pragma once
// The run as a machine of stages: Step does one stage and names the next;
// Play steps until QUIT or until the PC is asked to close. Which file holds
// which stage is listed in game/README.md.

#include <algorithm>
#include <initializer_list>

#include "game/run.h"

namespace game {

// The stages of the run. Each does its work and names the one it hands on
// to, so a session of any length keeps the same stack depth.
enum class Stage {
  StartUp,
  NewGame,
  GenerateBoard,
  PlayLoop,
  SelectGroup,
  RemoveGroup,
  RoundCheck,
  Redraw,
  BonusRound,
  GameOver,
  Mixup,
  Quit,
};

// The stage's name, as tests and tools print it.
const char* StageName(Stage stage);

// The stage graph: true when `from` may hand on to `to`. Step takes no other
// edge. The play loop goes where DispatchLabel sends it, or to Quit on a
// close; RoundCheck and Redraw go where RoundCheckNext and RedrawNext say.
// Quit is the end; a close request ends the run after any stage.
constexpr bool HandsOnTo(Stage from, Stage to) {
  using enum Stage;
  const auto one_of = [to](std::initializer_list<Stage> next) {
    return std::find(next.begin(), next.end(), to) != next.end();
  };
  // clang-format off
  switch (from) {
    case StartUp:       return one_of({NewGame});
    case NewGame:       return one_of({GenerateBoard});
    case GenerateBoard: return one_of({PlayLoop});
    case PlayLoop:      return one_of({SelectGroup, Mixup, NewGame, GameOver, Quit});
    case SelectGroup:   return one_of({RemoveGroup});
    case RemoveGroup:   return one_of({RoundCheck});
    case RoundCheck:    return one_of({Redraw, BonusRound, GameOver});
    case Redraw:        return one_of({PlayLoop, Mixup});
    case BonusRound:    return one_of({NewGame});
    case GameOver:      return one_of({NewGame});
    case Mixup:         return one_of({Redraw});
    case Quit:          return false;
  }
  // clang-format on
  return false;
}

Stage Step(Run& run, Stage stage);

// Told of each stage as the run enters it, Quit included: what a recording
// marks, and a replay checks.
class StageObserver {
 public:
  virtual ~StageObserver() = default;
  virtual void Entering(const Run& run, Stage stage) = 0;
};

// Runs from `first` until Quit, or until run.pc.closing() (the window closed,
// the script ended), which ends the run as QUIT does.
void Play(Run& run, Stage first = Stage::StartUp, StageObserver* observer = nullptr);
// Runs from start-up through the first game's game-over screens, for the
// checks and measures of a whole game.
void PlayOneGame(Run& run);

}  // namespace game
