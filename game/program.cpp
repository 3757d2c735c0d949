#include "game/program.h"

#include <memory>

#include "game/machine.h"
#include "platform/fatal_error.h"

namespace game {

int RunProgram(platform::Pc& pc) {
  // The run's tables are large; they live on the heap, not the stack.
  auto run = std::make_unique<Run>(pc);
  return RunProgram(*run);
}

int RunProgram(Run& run) {
  try {
    Play(run);
  } catch (const platform::FatalError& error) {
    return run.pc.ReportFatal(error);
  }
  run.pc.LeaveDisplayMode();
  return 0;
}

}  // namespace game
