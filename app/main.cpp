// kwad: Rolo Plumo in a window.

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/data_directory.h"
#include "app/no_display_message.h"
#include "app/quiet_stderr.h"
#include "app/session/recorded_program.h"
#include "app/session/recording_file.h"
#include "app/window_icon.h"
#include "game/program.h"
#include "hosts/common/diagnostics.h"
#include "hosts/sdl/sdl_host.h"
#include "pc/pc.h"

namespace {

// Async-signal-safe: only sets the host's flag; its next wait closes the run.
void OnCloseSignal(int) {
  hosts::sdl::SdlHost::RequestCloseFromSignal();
}

void InstallCloseSignals() {
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a sleeping wait wakes at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// The folders that may hold the game's data, in the order they are tried.
std::vector<std::filesystem::path> DataPlaces() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);  // empty if gone
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return app::DataDirectoryCandidates(current, exe, app::ConfiguredLayout());
}

// Prints --help or --version; 0, or 1 when standard output could not take it.
int PrintAndExit(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    hosts::WriteDiagnostic("kwad: cannot write to standard output\n");
    return 1;
  }
  return 0;
}

// Moves to the directory that holds the game's data. False, after saying
// where it looked, when there is none: the game must not run elsewhere, where
// it would leave an empty font file behind.
bool EnterDataDirectory() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);
  const auto candidates = DataPlaces();
  const auto chosen = app::ChooseDataDirectory(candidates);
  if (!chosen) {
    hosts::WriteDiagnostic(app::NoDataMessage(candidates) + "\n");
    return false;
  }
  if (*chosen == current) return true;
  std::filesystem::current_path(*chosen, error);
  if (error) {
    hosts::WriteDiagnostic("kwad: cannot enter the data directory " + chosen->string() + ": " +
                           error.message() + "\n");
    return false;
  }
  return true;
}

// A file named on the command line, as it was meant before the program moves
// to its data.
std::filesystem::path FromHere(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute;
}

}  // namespace

int main(int argc, char** argv) {
  hosts::PrepareStandardStreams();
  const app::CommandLine command = app::ParseCommandLine({argv, static_cast<size_t>(argc)});
  switch (command.action) {
    case app::CommandAction::kHelp:
      return PrintAndExit(app::HelpText(DataPlaces()));
    case app::CommandAction::kVersion:
      return PrintAndExit(app::VersionText());
    case app::CommandAction::kUsageError:
      hosts::WriteDiagnostic(command.error + "\n");
      return 2;
    case app::CommandAction::kPlay:
      break;
  }
  // The files named on the command line are taken where they were named,
  // before the program moves to its data. The file to record into is only
  // looked at now and made once the window is open: a run that cannot
  // start leaves an earlier recording there as it was.
  std::optional<std::filesystem::path> record_path;
  std::optional<recording::Recording> recording;
  if (command.record) {
    std::string problem;
    record_path = FromHere(*command.record);
    if (!session::RecordingFile::CanCreate(*record_path, problem)) {
      hosts::WriteDiagnostic("kwad: " + problem + "\n");
      return 2;
    }
  }
  if (command.replay) {
    std::string problem;
    recording = session::ReadRecordingFile(*command.replay, problem);
    if (!recording) {
      hosts::WriteDiagnostic("kwad: " + problem + "\n");
      return 2;
    }
  }
  InstallCloseSignals();
  if (!EnterDataDirectory()) return 1;
  // A recording is replayed unseen first: what would go wrong is told before
  // any window opens.
  bool same_data = true;
  if (recording) {
    const session::ReplayCheck check =
        session::CheckReplay(*recording, command.replay->string(), {}, command.other_data);
    if (!check.problem.empty()) {
      hosts::WriteDiagnostic("kwad: " + check.problem +
                             (check.other_data ? "; --other-data plays it all the same" : "") +
                             "\n");
      return 3;
    }
    same_data = check.same_data;
  }
  hosts::sdl::StartError start_error;
  std::unique_ptr<hosts::sdl::SdlHost> host;
  {
    const app::QuietStderr quiet;  // a failure is reported below, in one line
    host = hosts::sdl::SdlHost::Create(start_error);
  }
  if (!host) {
    // The screen's own reason says what is wrong with it; "no display" says
    // which display was tried, SDL's words for it add nothing.
    const std::string line =
        start_error.kind == hosts::sdl::StartError::Kind::kUnusableScreen
            ? "kwad: " + start_error.text
            : app::NoDisplayMessage(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    hosts::WriteDiagnostic(line + "\n");
    return 1;
  }
  // A replay's input is the recording's; the viewer's only ends it.
  if (recording) host->SetWatching(true);
  std::string error;
  if (auto icon = app::DecodeIcon(app::ProgramIconPng(), error)) {
    host->SetWindowIcon(icon->width, icon->height, icon->argb);
  }
  if (recording) {
    session::ReplayOptions options;
    options.compare_screens = same_data;
    options.viewer = host.get();
    const session::Replay replay = session::ReplayRecording(*recording, options);
    if (const auto& parting = replay.player->parting()) {
      hosts::WriteDiagnostic("kwad: " + session::PartingLine(command.replay->string(), *parting) +
                             "\n");
      return 3;
    }
    return replay.player->stopped_by_viewer() ? 0 : replay.status;
  }
  if (record_path) {
    std::string problem;
    const auto record_file = session::RecordingFile::Create(*record_path, problem);
    if (!record_file) {
      hosts::WriteDiagnostic("kwad: " + problem + "\n");
      return 2;
    }
    recording::SessionRecorder recorder(
        *host, session::HeaderFor("window", pc::Files(".")),
        [&record_file](std::string_view text) { record_file->Write(text); });
    pc::Pc pc(recorder, ".");
    auto run = std::make_unique<game::Run>(pc);
    return session::RunRecorded(*run, recorder);
  }
  pc::Pc pc(*host, ".");
  return game::RunProgram(pc);
}
