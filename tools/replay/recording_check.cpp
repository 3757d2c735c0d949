/*
 * Replays a recording through session::CheckReplay and turns the outcome into an exit status. The
 * final state goes to out; complaints and the session's console text go to err, so out can be
 * compared or parsed by itself.
 */
#include "tools/replay/recording_check.h"

#include <ostream>
#include <variant>
#include <vector>

#include "app/session/recorded_program.h"
#include "app/session/recording_file.h"
#include "hosts/headless/png_encoder.h"
#include "pc/pointer.h"
#include "tools/replay/run_state.h"
#include "tools/safe_files/output_file.h"

namespace replay {

int CheckRecording(const RecordingCheck& check, std::ostream& out, std::ostream& err) {
  safe_files::FileError failure;
  // Tested ahead of the replay, so an unusable picture path is reported at once and not after a
  // whole session has run.
  if (check.shot && !safe_files::CheckOutputPath(*check.shot, &failure)) {
    err << "cannot write " << *check.shot << ": " << failure.reason << "\n";
    return 2;
  }
  std::string problem;
  const std::optional<recording::Recording> recording =
      session::ReadRecordingFile(check.file, problem);
  if (!recording) {
    err << problem << "\n";
    return 2;
  }
  session::ReplayOptions options;
  options.console = [&err](std::string_view text) { err << text; };
  session::ReplayCheck checked =
      session::CheckReplay(*recording, check.file, options, check.other_data);
  if (!checked.problem.empty()) {
    err << checked.problem << (checked.other_data ? "; --other-data replays it all the same" : "")
        << "\n";
    return 3;
  }
  const session::Replay& replay = checked.replay;
  // A cut-off recording is only noted: the state is still printed and the exit status does not
  // change.
  if (replay.player->cut_short()) {
    err << check.file << ":" << recording->end_line
        << ": the recording stops without its end line (its session was cut off); replayed up "
           "to there\n";
  }
  out << RunState(*replay.run).dump() << std::endl;
  if (check.shot) {
    std::vector<uint8_t> png;
    std::string error;
    // The file is written only if the encoding worked, so an empty error below means the reason is
    // in failure. The state has been printed by then.
    if (!hosts::headless::EncodeScreenPng(pc::ComposeDisplay(replay.pc->screen, replay.pc->mouse),
                                          &png, &error) ||
        !safe_files::WriteOutputFile(*check.shot, png, &failure)) {
      err << "cannot write " << *check.shot << ": " << (error.empty() ? failure.reason : error)
          << "\n";
      return 2;
    }
  }
  return replay.status != 0 ? 1 : 0;
}

}  // namespace replay
