#pragma once
// kwad's command line, as GNU programs have it: --help and --version, and
// --record or --replay of a session. The game itself takes no arguments.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace app {

enum class CommandAction { kPlay, kHelp, kVersion, kUsageError };

struct CommandLine {
  CommandAction action = CommandAction::kPlay;
  std::string error;  // for kUsageError: the one line to print, with a hint to --help
  std::optional<std::filesystem::path> record;  // --record FILE: the session into FILE
  std::optional<std::filesystem::path> replay;  // --replay FILE: watch FILE's session
  bool other_data = false;  // --other-data: replay on a data set it was not made on
};

// `args` as main() has them: the program's name first.
CommandLine ParseCommandLine(std::span<char* const> args);

// What --help prints: the program, its options and keys, the folders it
// looks in for its data (`data_places`, in order), its exit statuses.
std::string HelpText(std::span<const std::filesystem::path> data_places);

// What --version prints: "kwad (Rolo Plumo) 1.0" and a line break.
std::string VersionText();

}  // namespace app
