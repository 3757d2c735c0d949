/*
 * Drives the game as a loop over stages: DoStage calls the function for a stage, Step checks the
 * successor it names against HandsOnTo, and Play or PlayOneGame feeds that successor back in. What
 * passes between stages is the Run and the stage value.
 */
#include "game/machine.h"

#include <cassert>

#include "game/stages.h"

namespace game {
namespace {

Stage DoStage(Run& run, Stage stage) {
  switch (stage) {
    case Stage::StartUp:
      return StartUp(run);
    case Stage::NewGame:
      return NewGame(run);
    case Stage::GenerateBoard:
      return GenerateBoard(run);
    case Stage::PlayLoop:
      return PlayLoop(run);
    case Stage::SelectGroup:
      return SelectGroup(run);
    case Stage::RemoveGroup:
      return RemoveGroup(run);
    case Stage::RoundCheck:
      return RoundCheck(run);
    case Stage::Redraw:
      return Redraw(run);
    case Stage::BonusRound:
      return BonusRound(run);
    case Stage::GameOver:
      return GameOver(run);
    case Stage::Mixup:
      return Mixup(run);
    case Stage::Quit:
      return Stage::Quit;
  }
  return Stage::Quit;
}

}  // namespace

const char* StageName(Stage stage) {
  switch (stage) {
    case Stage::StartUp:
      return "StartUp";
    case Stage::NewGame:
      return "NewGame";
    case Stage::GenerateBoard:
      return "GenerateBoard";
    case Stage::PlayLoop:
      return "PlayLoop";
    case Stage::SelectGroup:
      return "SelectGroup";
    case Stage::RemoveGroup:
      return "RemoveGroup";
    case Stage::RoundCheck:
      return "RoundCheck";
    case Stage::Redraw:
      return "Redraw";
    case Stage::BonusRound:
      return "BonusRound";
    case Stage::GameOver:
      return "GameOver";
    case Stage::Mixup:
      return "Mixup";
    case Stage::Quit:
      return "Quit";
  }
  return "?";
}

Stage Step(Run& run, Stage stage) {
  const Stage next = DoStage(run, stage);
  // Quit is exempt because it answers with itself, while HandsOnTo gives it no successor. The
  // assert vanishes under NDEBUG, so a wrong edge is then followed.
  assert(stage == Stage::Quit || HandsOnTo(stage, next));
  return next;
}

void Play(Run& run, Stage first, StageObserver* observer) {
  // Closing is tested before the observer is told, so after a close the stage named next is
  // neither reported nor run.
  for (Stage stage = first; !run.pc.closing();) {
    if (observer != nullptr) observer->Entering(run, stage);
    if (stage == Stage::Quit) break;
    stage = Step(run, stage);
  }
}

void PlayOneGame(Run& run) {
  Stage stage = Stage::StartUp;
  for (bool over = false; !over;) {
    // Noted before the step, so GameOver still runs in full and the loop ends without running the
    // stage it names.
    over = stage == Stage::GameOver;
    stage = Step(run, stage);
  }
}

}  // namespace game
