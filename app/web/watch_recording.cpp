#include "app/web/watch_recording.h"

#include <optional>
#include <string>
#include <variant>

#include "app/session/data_identity.h"
#include "app/session/recorded_program.h"
#include "hosts/recording/recording_format.h"
#include "hosts/web/web_host.h"

namespace {

// The recording, or nullopt with the line that says what is wrong with it
// in `problem`, as the replay tool says it.
std::optional<recording::Recording> CheckRecording(const hosts::web::OpenedRecording& opened,
                                                   const std::filesystem::path& data,
                                                   std::string& problem) {
  const std::string& name = opened.name;
  if (opened.text.size() > recording::kMaxRecordingBytes) {
    problem = name + ": it is " + std::to_string(opened.text.size()) +
              " bytes; a recording is at most " +
              std::to_string(recording::kMaxRecordingBytes >> 20) + " MiB";
    return std::nullopt;
  }
  auto parsed = recording::Parse(opened.text);
  if (const auto* failure = std::get_if<recording::ParseError>(&parsed)) {
    problem = name + (failure->line > 0 ? ":" + std::to_string(failure->line) : std::string()) +
              ": " + failure->message;
    return std::nullopt;
  }
  auto recording = std::get<recording::Recording>(std::move(parsed));
  const std::string here = session::DataIdentity(pc::Files(data));
  if (recording.header.data != here) {
    problem = name + ": it was made on another data set (" + recording.header.data + ", here " +
              here + ")";
    return std::nullopt;
  }
  // Played through first, unseen, so that a replay that would part from
  // the recording is told before any of it is shown.
  session::ReplayOptions options;
  options.directory = data;
  const session::Replay replay = session::ReplayRecording(recording, options);
  if (const auto& parting = replay.player->parting()) {
    problem = name + ": the replay parts from the recording at " + parting->Describe();
    return std::nullopt;
  }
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
