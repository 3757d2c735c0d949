/*
 * Feeds word lists to the command line parser and compares the action, error text and session
 * options that come back, then checks the help, version and no-display texts. The parser tests are
 * tables whose rows go through Parse, which builds the argument array that a real program start
 * would supply. Each row is parsed afresh, so rows don't depend on their order.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/no_display_message.h"

namespace app {
namespace {

// Takes the words by value, because it puts the program name in front as the first argument and
// hands the parser writable pointers into its own copies.
CommandLine Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "kwad");
  std::vector<char*> argv;
  // The pointers are taken only after the insert, which may move the strings. They die with this
  // call's words, while the tests read the result later, so the result has to own its text. No
  // null pointer closes the array; the parser must go by its length.
  for (std::string& word : words) argv.push_back(word.data());
  return ParseCommandLine(argv);
}

// Errors are compared whole, so the wording is part of the contract, and an empty error is
// expected wherever the action is not a usage error. The first of help and version decides and
// stops the checks on later words, yet a bad letter in the same word still counts: -hx is refused
// for its x.
TEST(CommandLineTest, OptionsAndMistakes) {
  const struct {
    std::vector<std::string> words;
    CommandAction action;
    std::string error;
  } cases[] = {
      {{}, CommandAction::kPlay, ""},
      {{"--help"}, CommandAction::kHelp, ""},
      {{"-h"}, CommandAction::kHelp, ""},
      {{"--he"}, CommandAction::kHelp, ""},  // an unambiguous prefix, as getopt allows
      {{"--version"}, CommandAction::kVersion, ""},
      {{"-V"}, CommandAction::kVersion, ""},
      {{"--version", "--help"}, CommandAction::kVersion, ""},  // the first one asked for
      {{"--bogus"},
       CommandAction::kUsageError,
       "kwad: unrecognised option '--bogus'; try 'kwad --help'"},
      {{"--help=yes"},
       CommandAction::kUsageError,
       "kwad: unrecognised option '--help=yes'; try 'kwad --help'"},
      {{"-hx"}, CommandAction::kUsageError, "kwad: unrecognised option '-x'; try 'kwad --help'"},
      {{"RED.img"},
       CommandAction::kUsageError,
       "kwad: unexpected argument 'RED.img' (kwad takes no files); try 'kwad --help'"},
      // A stray word before an option is still stray: nothing is reordered.
      {{"play", "--help"},
       CommandAction::kUsageError,
       "kwad: unexpected argument 'play' (kwad takes no files); try 'kwad --help'"},
      {{"--", "x"},
       CommandAction::kUsageError,
       "kwad: unexpected argument 'x' (kwad takes no files); try 'kwad --help'"},
      {{"--record", "s.rec"}, CommandAction::kPlay, ""},
      {{"--replay", "s.rec", "--other-data"}, CommandAction::kPlay, ""},
      {{"--record"},
       CommandAction::kUsageError,
       "kwad: option '--record' needs a FILE; try 'kwad --help'"},
      {{"--replay"},
       CommandAction::kUsageError,
       "kwad: option '--replay' needs a FILE; try 'kwad --help'"},
      {{"--replay="},
       CommandAction::kUsageError,
       "kwad: option '--replay' needs a FILE; try 'kwad --help'"},
      {{"--record", ""},
       CommandAction::kUsageError,
       "kwad: option '--record' needs a FILE; try 'kwad --help'"},
      {{"--record", "a.rec", "--replay", "b.rec"},
       CommandAction::kUsageError,
       "kwad: --record and --replay cannot go together; try 'kwad --help'"},
      {{"--other-data"},
       CommandAction::kUsageError,
       "kwad: --other-data goes with --replay; try 'kwad --help'"},
      {{"--record", "a.rec", "--other-data"},
       CommandAction::kUsageError,
       "kwad: --other-data goes with --replay; try 'kwad --help'"},
      {{"--other-data", "x"},
       CommandAction::kUsageError,
       "kwad: unexpected argument 'x' (kwad takes no files); try 'kwad --help'"},
      // Asked for help, the rest of the line is not held against the user.
      {{"--help", "--record", "a.rec", "--replay", "b.rec"}, CommandAction::kHelp, ""},
  };
  for (const auto& c : cases) {
    // The joined words name the failing row in the output, since the checks carry on through the
    // whole table.
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    const CommandLine parsed = Parse(c.words);
    EXPECT_EQ(parsed.action, c.action) << shown;
    EXPECT_EQ(parsed.error, c.error) << shown;
  }
}

// The files named are kept as given, the last of an option given twice.
TEST(CommandLineTest, SessionOptionsKeepTheirFiles) {
  // An empty optional means the option was not given. A file name may start with a dash: after
  // --replay the next word is taken as its file, so -s.rec is not read as options. The order of
  // --other-data and --replay does not matter.
  const struct {
    std::vector<std::string> words;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    bool other_data;
  } cases[] = {
      {{}, std::nullopt, std::nullopt, false},
      {{"--record", "dir/s.rec"}, "dir/s.rec", std::nullopt, false},
      {{"--record=s.rec"}, "s.rec", std::nullopt, false},
      {{"--replay", "s.rec"}, std::nullopt, "s.rec", false},
      {{"--other-data", "--replay", "-s.rec"}, std::nullopt, "-s.rec", true},
      {{"--replay", "a.rec", "--replay", "b.rec"}, std::nullopt, "b.rec", false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const std::string& w : c.words) shown += w + " ";
    const CommandLine parsed = Parse(c.words);
    // The parser's own error is added to the output, so a row refused by mistake also says why.
    EXPECT_EQ(parsed.action, CommandAction::kPlay) << shown << parsed.error;
    EXPECT_EQ(parsed.record, c.record) << shown;
    EXPECT_EQ(parsed.replay, c.replay) << shown;
    EXPECT_EQ(parsed.other_data, c.other_data) << shown;
  }
}

// The places are passed in rather than looked up, so the expected text does not depend on the
// machine running the test.
TEST(CommandLineTest, HelpNamesTheDataPlacesInOrderAndTheExitStatuses) {
  const std::vector<std::filesystem::path> places = {"/here", "/opt/kwad/share/rolo-plumo"};
  const std::string help = HelpText(places);
  // A reverse search from position 0 can match only at the very start, which makes this a test of
  // how the text begins.
  EXPECT_EQ(help.rfind("Usage: kwad [OPTION]\n", 0), 0u);
  // The newlines and the indent tie the match to a whole line, so a place mentioned inside a
  // sentence, or as the start of a longer path, does not count.
  const size_t here = help.find("\n  /here\n");
  const size_t opt = help.find("\n  /opt/kwad/share/rolo-plumo\n");
  // These two must stop the test: npos is the largest size_t, so a missing second place would
  // otherwise pass the order check below.
  ASSERT_NE(here, std::string::npos);
  ASSERT_NE(opt, std::string::npos);
  EXPECT_LT(here, opt);
  // The first status is searched for together with its heading, so it has to come directly beneath
  // it; the others need only start a line of their own.
  for (const char* part : {"--help", "--version", "Alt+Enter", "Ctrl+M", "system1.fnt",
                           "Exit status:\n  0 ", "\n  1 ", "\n  2 "}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.back(), '\n');
}

// This text brings its own newline, unlike the no-display messages below.
TEST(CommandLineTest, VersionLine) {
  EXPECT_EQ(VersionText(), "kwad (Rolo Plumo) 1.0\n");
}

// Null and empty count alike as not set. With both variables set, DISPLAY is named first; with
// only one set, the other is not mentioned.
TEST(NoDisplayMessageTest, NamesTheDisplayTriedOrSaysNoneWasSet) {
  const struct {
    const char* display;
    const char* wayland;
    const char* line;
  } cases[] = {
      {nullptr, nullptr,
       "kwad: no display available: DISPLAY is not set (run kwad on a desktop, or set DISPLAY)"},
      {"", "",
       "kwad: no display available: DISPLAY is not set (run kwad on a desktop, or set DISPLAY)"},
      {":99", nullptr, "kwad: no display available at DISPLAY=:99"},
      {nullptr, "wayland-0", "kwad: no display available at WAYLAND_DISPLAY=wayland-0"},
      {":1", "wayland-1", "kwad: no display available at DISPLAY=:1 or WAYLAND_DISPLAY=wayland-1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NoDisplayMessage(c.display, c.wayland), c.line);
  }
}

}  // namespace
}  // namespace app
