#pragma once
// The program run while it is recorded, and a recording played back: the
// glue between the game's stages and a recording's marks, the same for the
// window, the page and the replay tool.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/run.h"
#include "hosts/recording/recording_format.h"
#include "hosts/recording/session_player.h"
#include "hosts/recording/session_recorder.h"
#include "pc/pc.h"

namespace session {

// The header of a recording made by this program on `files`' data, by the
// named host ("window", "page").
recording::Header HeaderFor(std::string_view host, const pc::Files& files);

// Runs the program on `run`, whose PC's host is `recorder`, marking each
// stage as it begins, and ends the recording as the run ended. The
// program's status.
int RunRecorded(game::Run& run, recording::SessionRecorder& recorder);

struct ReplayOptions {
  std::filesystem::path directory = ".";  // where the data is
  bool compare_screens = true;
  pc::Host* viewer = nullptr;                     // watch through it; none: as fast as it goes
  std::function<void(std::string_view)> console;  // the fatal report, unwatched
};

// A replay, and the run it made, as they stand at its end.
struct Replay {
  std::unique_ptr<recording::SessionPlayer> player;
  std::unique_ptr<pc::Pc> pc;
  std::unique_ptr<game::Run> run;
  int status = 0;  // the program's own
};

Replay ReplayRecording(const recording::Recording& recording, const ReplayOptions& options);

// The recording in `text`, from the file or page named `name`, or nullopt
// with one line in `problem`: "NAME:LINE: what is wrong".
std::optional<recording::Recording> ParseRecording(std::string_view name, std::string_view text,
                                                   std::string& problem);

// "NAME: the replay parts from the recording at line N, stage S: ..."
std::string PartingLine(std::string_view name, const recording::Parting& parting);

// A recording replayed unseen, as fast as it goes, on the data in
// options.directory, before a program shows it or reports on it.
struct ReplayCheck {
  Replay replay;            // as it ended; no run when the data set stopped it
  bool same_data = true;    // made on this data set
  bool other_data = false;  // stopped: made on another data set
  // The line for a stop or a parting, naming the recording; empty when it
  // replays to its end.
  std::string problem;
};

// One made on another data set is stopped, unless `other_data` lets it go
// on, its screens then not compared. options.viewer is not used.
ReplayCheck CheckReplay(const recording::Recording& recording, std::string_view name,
                        ReplayOptions options, bool other_data);

}  // namespace session
