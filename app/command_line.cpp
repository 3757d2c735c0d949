/*
 * Turns the program's arguments into a CommandLine value and builds the texts for help and
 * version. Nothing here prints or exits: main acts on the action it gets back. The parser reads
 * all options before it checks for stray words and for options that do not fit together, so a bad
 * option is reported even after --help. The scan runs on getopt's global variables, so two threads
 * must not parse at once.
 */
#include "app/command_line.h"

#include <getopt.h>

#include <vector>

#ifndef KWAD_VERSION
// The version must be a string literal, as VersionText joins it to its neighbours at compile time.
#define KWAD_VERSION "0"
#endif

namespace app {

namespace {

// Starts from a fresh CommandLine, so options read before the mistake are dropped. The line
// carries no line break; main adds it.
CommandLine UsageError(std::string line) {
  CommandLine wrong;
  wrong.action = CommandAction::kUsageError;
  wrong.error = std::move(line);
  return wrong;
}

}  // namespace

CommandLine ParseCommandLine(std::span<char* const> args) {
  // Codes for options without a short letter. They must differ from 'h', 'V', ':', '?' and the -1
  // that ends the scan.
  enum { kRecord = 1, kReplay, kOtherData };
  static const option kOptions[] = {
      {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},
      {"record", required_argument, nullptr, kRecord},
      {"replay", required_argument, nullptr, kReplay},
      {"other-data", no_argument, nullptr, kOtherData},
      {nullptr, 0, nullptr, 0},
  };
  // getopt_long permutes what it is given: work on a copy of the pointers.
  std::vector<char*> argv(args.begin(), args.end());
  // The array ends in a null pointer as main's does; argc leaves it out.
  argv.push_back(nullptr);
  const int argc = static_cast<int>(args.size());
  optind = 0;  // a fresh scan, also when called again
  opterr = 0;  // the messages are ours, one line each
  CommandLine result;
  for (;;) {
    // The '+' stops the scan at the first word that is no option, and the ':' makes a missing
    // argument come back as ':' rather than '?'.
    const int option = getopt_long(argc, argv.data(), "+:hV", kOptions, nullptr);
    if (option == -1) break;
    // The first of --help and --version wins: once the action has left kPlay, neither test passes
    // again.
    if (option == 'h' && result.action == CommandAction::kPlay)
      result.action = CommandAction::kHelp;
    if (option == 'V' && result.action == CommandAction::kPlay) {
      result.action = CommandAction::kVersion;
    }
    // Reached with --record= or an empty quoted word. optarg is set for these two options, as both
    // require an argument.
    if ((option == kRecord || option == kReplay) && *optarg == '\0') {
      // An empty name is no file: said here, not as a file that cannot be opened.
      return UsageError(std::string("kwad: option '--") +
                        (option == kRecord ? "record" : "replay") +
                        "' needs a FILE; try 'kwad --help'");
    }
    // A repeated option replaces the earlier name, so the last one counts.
    if (option == kRecord) result.record = optarg;
    if (option == kReplay) result.replay = optarg;
    if (option == kOtherData) result.other_data = true;
    if (option == ':') {
      return UsageError("kwad: option '" + std::string(argv[optind - 1]) +
                        "' needs a FILE; try 'kwad --help'");
    }
    if (option == '?') {
      std::string word = argv[optind - 1];
      // An unknown long option leaves optopt at 0, while --help=x sets it to 'h'; the "--" test
      // keeps the whole word in both cases. For -hx the word is -hx and optopt is 'x', so the
      // message names -x.
      if (optopt != 0 && word.rfind("--", 0) != 0)
        word = std::string("-") + static_cast<char>(optopt);
      return UsageError("kwad: unrecognised option '" + word + "'; try 'kwad --help'");
    }
  }
  // optind now stands at the first word that was not taken as an option. This comes before the
  // action is looked at, so "--help x" is an error too.
  if (optind < argc) {
    return UsageError(std::string("kwad: unexpected argument '") + argv[optind] +
                      "' (kwad takes no files); try 'kwad --help'");
  }
  // Checked only when the game would run: --help with both options still prints the help.
  if (result.action == CommandAction::kPlay && result.record && result.replay) {
    return UsageError("kwad: --record and --replay cannot go together; try 'kwad --help'");
  }
  if (result.action == CommandAction::kPlay && result.other_data && !result.replay) {
    return UsageError("kwad: --other-data goes with --replay; try 'kwad --help'");
  }
  return result;
}

// The options and exit statuses are written out by hand, so a change to kOptions or to what main
// returns has to be made here as well.
std::string HelpText(std::span<const std::filesystem::path> data_places) {
  std::string text =
      "Usage: kwad [OPTION]\n"
      "Rolo Plumo: a re-creation of a DOS-era, mouse-driven puzzle of coloured\n"
      "blocks, played in a window. Click a group of two or more joined blocks of\n"
      "one colour to clear it: n blocks score n x n x 250 points.\n"
      "\n"
      "Options:\n"
      "  -h, --help       print this help and exit\n"
      "  -V, --version    print the version and exit\n"
      "  --record FILE    record the session into FILE as it is played\n"
      "  --replay FILE    watch the session recorded in FILE (Esc ends it)\n"
      "  --other-data     with --replay: play it on another data set all the same\n"
      "\n"
      "Keys:\n"
      "  left mouse button         everything in the game\n"
      "  any key                   cuts the logo and the pauses between boards short\n"
      "  Alt+Enter or F11          fullscreen on and off\n"
      "  Ctrl+M                    sound off and on\n"
      "  QUIT, closing the window  ends the program (as does Ctrl+C in the terminal)\n"
      "\n"
      "Data: the eight pictures (*.img) and the font (system1.fnt) are read from\n"
      "the first of these folders that holds them:\n";
  for (const std::filesystem::path& place : data_places) text += "  " + place.string() + "\n";
  text +=
      "\n"
      "Exit status:\n"
      "  0  after QUIT, a closed window, Ctrl+C or SIGTERM\n"
      "  1  after a fatal error, or when no data or no display is found\n"
      "  2  when the command line is wrong, or a recording cannot be read or made\n"
      "  3  when a replay parts from its recording, or the data set is another\n";
  return text;
}

std::string VersionText() {
  return "kwad (Rolo Plumo) " KWAD_VERSION "\n";
}

}  // namespace app
