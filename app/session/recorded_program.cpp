#include "app/session/recorded_program.h"

#include "app/session/data_identity.h"
#include "game/program.h"
#include "game/stage_mark.h"

namespace session {

namespace {

recording::Mark ToMark(const game::StageMark& mark) {
  return {mark.stage, mark.score, mark.state, mark.screen};
}

class MarkRecorder : public game::StageObserver {
 public:
  explicit MarkRecorder(recording::SessionRecorder& recorder) : recorder_(recorder) {}
  void Entering(const game::Run& run, game::Stage stage) override {
    recorder_.AddMark(ToMark(game::MarkOf(run, stage)));
  }

 private:
  recording::SessionRecorder& recorder_;
};

class MarkChecker : public game::StageObserver {
 public:
  explicit MarkChecker(recording::SessionPlayer& player) : player_(player) {}
  void Entering(const game::Run& run, game::Stage stage) override {
    player_.CheckMark(ToMark(game::MarkOf(run, stage)));
  }

 private:
  recording::SessionPlayer& player_;
};

recording::Ending EndingOf(int status, const pc::Pc& pc) {
  if (status != 0) return recording::Ending::kFatal;
  return pc.closing() ? recording::Ending::kClose : recording::Ending::kQuit;
}

}  // namespace

recording::Header HeaderFor(std::string_view host, const pc::Files& files) {
  recording::Header header;
  header.program = KWAD_VERSION;
  header.data = DataIdentity(files);
  header.host = host;
  return header;
}

int RunRecorded(game::Run& run, recording::SessionRecorder& recorder) {
  MarkRecorder marks(recorder);
  const int status = game::RunProgram(run, &marks);
  recorder.End(EndingOf(status, run.pc));
  return status;
}

Replay ReplayRecording(const recording::Recording& recording, const ReplayOptions& options) {
  Replay replay;
  replay.player = std::make_unique<recording::SessionPlayer>(recording);
  recording::SessionPlayer& player = *replay.player;
  player.set_compare_screens(options.compare_screens);
  player.set_console(options.console);
  if (options.viewer != nullptr) player.WatchOn(*options.viewer);
  replay.pc = std::make_unique<pc::Pc>(player, options.directory);
  player.Attach(*replay.pc);
  replay.run = std::make_unique<game::Run>(*replay.pc);
  MarkChecker marks(player);
  replay.status = game::RunProgram(*replay.run, &marks);
  player.Finish(EndingOf(replay.status, *replay.pc));
  return replay;
}

}  // namespace session
