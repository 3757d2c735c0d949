/*
 * Parses a replay script into a flat list of commands. ParseScript splits each line into words and
 * hands them to a LineReader, which checks the verb and its arguments and appends to the shared
 * ParseResult. One line may yield several commands, as a click becomes a move, a press and a
 * release. The first error ends the parse, but commands read before it stay in the result, so a
 * caller must look at error before using the script.
 */
#include "tools/replay/script.h"

#include <charconv>
#include <istream>
#include <sstream>
#include <string_view>

#include "board/board.h"
#include "game/cell_geometry.h"
#include "pc/hardware.h"

namespace replay {
namespace {

// A day of play-loop polls (at 70.086 Hz) or of clock ticks: no script
// needs more, and a run stays short enough to finish.
constexpr int64_t kMaxPolls = int64_t{pc::kFrameRate_millihz} * 86400 / 1000;
constexpr int64_t kMaxTicks = pc::kTicksPerDay;

struct NamedKey {
  std::string_view name;
  pc::Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", pc::keys::kEnter},         {"Esc", pc::keys::kEsc},     {"Tab", pc::keys::kTab},
    {"Backspace", pc::keys::kBackspace}, {"Space", pc::keys::kSpace}, {"Left", pc::keys::kLeft},
    {"Right", pc::keys::kRight},         {"Up", pc::keys::kUp},       {"Down", pc::keys::kDown},
    {"Home", pc::keys::kHome},           {"End", pc::keys::kEnd},     {"Delete", pc::keys::kDelete},
};

constexpr std::string_view kButtons[] = {"QUIT", "NEW", "GOVER", "MIXUP"};

// The whole text must be the number: from_chars skips no leading blanks and takes no plus sign,
// and the end test refuses "12x". Empty text and values beyond int64_t give nullopt too.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// "HH:MM:SS.hh", two digits each.
std::optional<uint32_t> ParseClock(std::string_view text) {
  // With the length and separators fixed, each field is the two characters at a known place.
  if (text.size() != 11 || text[2] != ':' || text[5] != ':' || text[8] != '.') return std::nullopt;
  const auto field = [&](int at, int limit) -> std::optional<uint32_t> {
    const auto value = ParseInteger(text.substr(at, 2));
    // "-0" reads as 0 and would pass the range test, so the sign is looked at by itself.
    if (!value || *value < 0 || *value > limit || text[at] == '-' || text[at] == '+') {
      return std::nullopt;
    }
    return static_cast<uint32_t>(*value);
  };
  const auto h = field(0, 23), m = field(3, 59), s = field(6, 59), hh = field(9, 99);
  if (!h || !m || !s || !hh) return std::nullopt;
  // 01:02:03.04 is 62 minutes, then 3723 seconds, then 372304 hundredths. The largest,
  // 23:59:59.99, is 8639999.
  return ((*h * 60 + *m) * 60 + *s) * 100 + *hh;
}

// Reads one command line. It needs at least one word, as words_[0] is taken as the verb without a
// test, and it keeps a reference to the result, which must outlive it.
class LineReader {
 public:
  LineReader(int line, std::vector<std::string> words, bool first, ParseResult& result)
      : line_(line), words_(std::move(words)), first_(first), result_(result) {}

  // Returns false so a caller can report and leave in one statement. The first message is kept and
  // later ones are dropped.
  bool Fail(std::string message) {
    if (!result_.error) result_.error = ScriptError{line_, std::move(message)};
    return false;
  }

  // The verb is a word too, so n arguments make n + 1 words. This must pass before words_[1] or
  // words_[2] is read.
  bool Arguments(std::size_t n) {
    if (words_.size() - 1 == n) return true;
    return Fail(words_[0] + " takes " + std::to_string(n) + (n == 1 ? " argument" : " arguments") +
                ", not " + std::to_string(words_.size() - 1));
  }

  // Both bounds are allowed values. On nullopt the error is already recorded, so callers just
  // return false.
  std::optional<int64_t> Number(std::size_t at, int64_t low, int64_t high, std::string_view what) {
    const auto value = ParseInteger(words_[at]);
    if (!value || *value < low || *value > high) {
      Fail(std::string(what) + " must be a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not '" + words_[at] + "'");
      return std::nullopt;
    }
    return value;
  }

  // Stamps the script's line and verb on the command, so the press and release made from a "cell"
  // line still carry "cell" and its line number.
  void Add(Command command) {
    command.line = line_;
    command.verb = words_[0];
    result_.script.commands.push_back(std::move(command));
  }

  // The move goes first, so the pointer is on its target when the button goes down.
  void AddClick(Command move) {
    Add(std::move(move));
    Add(Command{.kind = Command::Kind::kPress});
    Add(Command{.kind = Command::Kind::kRelease});
  }

  bool Read() {
    using Kind = Command::Kind;
    const std::string& verb = words_[0];
    if (verb == "clock") {
      if (!Arguments(1)) return false;
      // Any accepted command clears the flag for later lines, clock included, so a second clock is
      // refused as well. Blank lines and comments ahead of it do not count.
      if (!first_) return Fail("clock may only be the first command");
      const auto hundredths = ParseClock(words_[1]);
      if (!hundredths) return Fail("clock wants HH:MM:SS.hh, not '" + words_[1] + "'");
      result_.script.start_hundredths = *hundredths;
      return true;
    }
    if (verb == "key") {
      if (!Arguments(1)) return false;
      const auto key = KeyByName(words_[1]);
      if (!key) return Fail("no key is called '" + words_[1] + "'");
      Add(Command{.kind = Kind::kKey, .key = *key});
      return true;
    }
    if (verb == "click" || verb == "move") {
      if (!Arguments(2)) return false;
      const auto x = Number(1, -1, 318, "X");
      const auto y = x ? Number(2, -1, 198, "Y") : std::nullopt;
      if (!x || !y) return false;
      Command move{.kind = Kind::kMove, .x = static_cast<int>(*x), .y = static_cast<int>(*y)};
      if (verb == "move") {
        Add(move);
      } else {
        AddClick(move);
      }
      return true;
    }
    if (verb == "cell") {
      if (!Arguments(2)) return false;
      const auto c = Number(1, 1, board::kColumns, "the column");
      const auto r = c ? Number(2, 1, board::kRows, "the row") : std::nullopt;
      if (!c || !r) return false;
      AddClick(Command{.kind = Kind::kMove,
                       .x = game::CellCentreX(static_cast<int>(*c)),
                       .y = game::CellCentreY(static_cast<int>(*r))});
      return true;
    }
    if (verb == "button") {
      if (!Arguments(1)) return false;
      bool known = false;
      for (std::string_view name : kButtons) known = known || name == words_[1];
      if (!known) return Fail("no button is called '" + words_[1] + "' (QUIT, NEW, GOVER, MIXUP)");
      // Only the name is stored, while a cell is turned into screen coordinates already here.
      AddClick(Command{.kind = Kind::kButtonMove, .text = words_[1]});
      return true;
    }
    if (verb == "press" || verb == "release" || verb == "dump" || verb == "tones") {
      if (!Arguments(0)) return false;
      const Kind kind = verb == "press"     ? Kind::kPress
                        : verb == "release" ? Kind::kRelease
                        : verb == "dump"    ? Kind::kDump
                                            : Kind::kTones;
      Add(Command{.kind = kind});
      return true;
    }
    if (verb == "polls" || verb == "ticks") {
      if (!Arguments(1)) return false;
      const bool polls = verb == "polls";
      // Zero is accepted, and the upper bound depends on the unit being counted.
      const auto n = Number(1, 0, polls ? kMaxPolls : kMaxTicks, "the count");
      if (!n) return false;
      Add(Command{.kind = polls ? Kind::kPolls : Kind::kTicks, .count = *n});
      return true;
    }
    if (verb == "shot") {
      if (!Arguments(1)) return false;
      // Words are split at blanks, so a file name with a space counts as two arguments and is
      // refused above.
      Add(Command{.kind = Kind::kShot, .text = words_[1]});
      return true;
    }
    return Fail("unknown command '" + verb + "'");
  }

 private:
  int line_;
  std::vector<std::string> words_;
  bool first_;
  ParseResult& result_;
};

}  // namespace

std::optional<pc::Key> KeyByName(const std::string& name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // Codes 33 to 126 name themselves. Bytes beyond ASCII fail one of the two tests whether char is
  // signed or not, and a blank has to be written as "Space". Case matters in the names: "enter" is
  // no key.
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127) return pc::keys::Char(name[0]);
  return std::nullopt;
}

ParseResult ParseScript(std::istream& in) {
  ParseResult result;
  bool first_command = true;
  std::string text;
  // The count goes up on continue too, so errors give the line number as an editor shows it.
  for (int line = 1; std::getline(in, text); ++line) {
    // Splitting at whitespace drops indentation, repeated blanks and a trailing '\r'.
    std::istringstream split(text);
    std::vector<std::string> words;
    for (std::string word; split >> word;) words.push_back(word);
    // The empty test must come first, as words[0] is read next. A '#' opens a comment only at the
    // start of a line: after a command it is one more argument.
    if (words.empty() || words[0][0] == '#') continue;
    LineReader reader(line, std::move(words), first_command, result);
    if (!reader.Read()) return result;
    first_command = false;
  }
  return result;
}

}  // namespace replay
