#include "app/web/watch_recording.h"

#include <optional>
#include <string>
#include <variant>

#include "app/session/recorded_program.h"
#include "hosts/recording/recording_format.h"
#include "hosts/web/web_host.h"

namespace {

// The recording, or nullopt with the line that says what is wrong with it
// in `problem`, as the replay tool says it (the page has no --other-data).
std::optional<recording::Recording> CheckRecording(const hosts::web::OpenedRecording& opened,
                                                   const std::filesystem::path& data,
                                                   std::string& problem) {
  auto recording = session::ParseRecording(opened.name, opened.text, problem);
  if (!recording) return std::nullopt;
  // Played through first, unseen, so that a replay that would part from
  // the recording is told before any of it is shown.
  session::ReplayOptions options;
  options.directory = data;
  problem = session::CheckReplay(*recording, opened.name, options, false).problem;
  if (!problem.empty()) return std::nullopt;
  return recording;
}

}  // namespace

int WatchRecording(const hosts::web::OpenedRecording& opened, const std::filesystem::path& data) {
  std::string problem;
  const std::optional<recording::Recording> recording = CheckRecording(opened, data, problem);
  if (!recording) {
    hosts::web::ShowRecordingProblem(problem);
    return 2;
  }
  hosts::web::WebHost viewer(hosts::web::WebHost::Role::kWatch);
  session::ReplayOptions options;
  options.directory = data;
  options.viewer = &viewer;
  return session::ReplayRecording(*recording, options).status;
}
