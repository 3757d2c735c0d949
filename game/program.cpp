#include "game/program.h"

#include <memory>

#include "game/machine.h"
#include "pc/fatal_error.h"

namespace game {

int RunProgram(pc::Pc& pc) {
  // The run's tables are large; they live on the heap, not the stack.
  auto run = std::make_unique<Run>(pc);
  return RunProgram(*run);
}

int RunProgram(Run& run, StageObserver* observer) {
  try {
    Play(run, Stage::StartUp, observer);
  } catch (const pc::FatalError& error) {
    return run.pc.ReportFatal(error);
  }
  run.pc.LeaveDisplayMode();
  return 0;
}

}  // namespace game
