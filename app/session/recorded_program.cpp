/*
 * Runs the game with an observer that turns each stage entered into a mark. While recording, the
 * marks go to the recorder; in a replay they go to the player, which checks them. CheckReplay
 * compares the data sets first and then makes a full replay without a viewer, keeping the first
 * problem it meets as one line of text.
 */
#include "app/session/recorded_program.h"

#include <functional>
#include <variant>

#include "app/session/data_identity.h"
#include "game/program.h"
#include "game/stage_mark.h"

namespace session {

namespace {

recording::Mark ToMark(const game::StageMark& mark) {
  return {mark.stage, mark.score, mark.state, mark.screen};
}

// Each stage's mark, as the run enters it, to the recorder or the player.
class StageMarks : public game::StageObserver {
 public:
  explicit StageMarks(std::function<void(const recording::Mark&)> take) : take_(std::move(take)) {}
  void Entering(const game::Run& run, game::Stage stage) override {
    take_(ToMark(game::MarkOf(run, stage)));
  }

 private:
  std::function<void(const recording::Mark&)> take_;
};

// A nonzero status is tested first, so a fatal error counts as one even if the window was closing.
// Recording and replay both use this mapping, so their endings can be compared.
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
  StageMarks marks([&recorder](const recording::Mark& mark) { recorder.AddMark(mark); });
  const int status = game::RunProgram(run, &marks);
  recorder.End(EndingOf(status, run.pc));
  return status;
}

Replay ReplayRecording(const recording::Recording& recording, const ReplayOptions& options) {
  // The order matters: the PC is built on the player, and the run on the PC. Replay declares them
  // in that order, so they are destroyed in reverse, and holding them by pointer keeps their
  // addresses when the Replay is moved.
  Replay replay;
  replay.player = std::make_unique<recording::SessionPlayer>(recording);
  recording::SessionPlayer& player = *replay.player;
  player.set_compare_screens(options.compare_screens);
  player.set_console(options.console);
  if (options.viewer != nullptr) player.WatchOn(*options.viewer);
  replay.pc = std::make_unique<pc::Pc>(player, options.directory);
  player.Attach(*replay.pc);
  replay.run = std::make_unique<game::Run>(*replay.pc);
  StageMarks marks([&player](const recording::Mark& mark) { player.CheckMark(mark); });
  replay.status = game::RunProgram(*replay.run, &marks);
  player.Finish(EndingOf(replay.status, *replay.pc));
  return replay;
}

std::optional<recording::Recording> ParseRecording(std::string_view name, std::string_view text,
                                                   std::string& problem) {
  auto parsed = recording::Parse(text);
  if (const auto* failure = std::get_if<recording::ParseError>(&parsed)) {
    problem = std::string(name);
    if (failure->line > 0) problem.append(":").append(std::to_string(failure->line));
    problem.append(": ").append(failure->message);
    return std::nullopt;
  }
  return std::get<recording::Recording>(std::move(parsed));
}

std::string PartingLine(std::string_view name, const recording::Parting& parting) {
  return std::string(name) + ": the replay parts from the recording at " + parting.Describe();
}

ReplayCheck CheckReplay(const recording::Recording& recording, std::string_view name,
                        ReplayOptions options, bool other_data) {
  ReplayCheck check;
  const std::string here = DataIdentity(pc::Files(options.directory));
  check.same_data = recording.header.data == here;
  // Returns before anything is run, so check.replay.player is still null; callers must look at
  // problem first.
  if (!check.same_data && !other_data) {
    check.other_data = true;
    check.problem = std::string(name) + ": it was made on another data set (" +
                    recording.header.data + ", here " + here + ")";
    return check;
  }
  // options is this function's own copy, so the caller's viewer stays set.
  options.viewer = nullptr;
  options.compare_screens = check.same_data;
  check.replay = ReplayRecording(recording, options);
  if (const auto& parting = check.replay.player->parting()) {
    check.problem = PartingLine(name, *parting);
  }
  return check;
}

}  // namespace session
