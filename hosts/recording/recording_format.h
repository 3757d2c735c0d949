#pragma once
// A recorded session as data, and its text form: every answer the program
// got from its host, in order (each timer reading, what each wait gave),
// and the run's marks at each stage change, against which a replay sees
// where it parts. The text form is described in tools/replay/README.md.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/host.h"
#include "pc/keyboard.h"

namespace recording {

inline constexpr int kFormatVersion = 1;
inline constexpr std::string_view kMagic = "kwad-recording";
// A recording longer than this is refused unread: 4 KiB a minute of play
// makes it days of play.
inline constexpr uint64_t kMaxRecordingBytes = uint64_t{32} << 20;
// What is wrong with a recording of this many bytes for its size alone, or
// nothing: one too big is refused unread.
std::optional<std::string> SizeProblem(uint64_t bytes);

struct Header {
  int format = kFormatVersion;
  std::string program;  // the version of the program that made it
  std::string data;     // the data set's identity (DataIdentity)
  std::string host;     // "window", "page" or "headless"
  bool operator==(const Header&) const = default;
};

// The host's answer to one TimerCount.
struct TimerAnswer {
  uint64_t count = 0;
  bool operator==(const TimerAnswer&) const = default;
};

// What one wait gave the PC. `repeat` > 1 only for waits that gave nothing.
struct WaitAnswer {
  pc::WaitKind kind = pc::WaitKind::kRetrace;
  uint32_t repeat = 1;
  bool moved = false;  // the pointer came to x, y (driver units)
  int x = 0;
  int y = 0;
  std::optional<uint16_t> buttons;  // the buttons, when they changed
  std::vector<pc::Key> keys;        // keys stored in the buffer, in order
  uint32_t dropped = 0;             // then keys with a code dropped, the buffer full
  uint32_t keyless = 0;             // presses of keys that store nothing (Shift...)
  uint32_t lasted_ms = 0;           // how long it lasted, noted for a rest only
  bool close = false;               // the run was asked to close
  bool gave_nothing() const {
    return !moved && !buttons && keys.empty() && dropped == 0 && keyless == 0 && !close;
  }
  bool operator==(const WaitAnswer&) const = default;
};

// The run as a stage began: the stage's name, the score as text, and
// digests of the rest of the run's state and of the screen.
struct Mark {
  std::string stage;
  std::string score;
  uint32_t state = 0;
  uint32_t screen = 0;
  bool operator==(const Mark&) const = default;
};

using Entry = std::variant<TimerAnswer, WaitAnswer, Mark>;

// A mark's digest as written: 8 hex digits.
std::string DigestText(uint32_t digest);

// How the session ended, the last line of a whole recording.
enum class Ending { kQuit, kClose, kFatal };
std::string_view EndingName(Ending ending);

struct Recording {
  Header header;
  std::vector<Entry> entries;
  std::vector<uint32_t> entry_lines;  // the line each entry is on
  // None: the file stops without its end line, as after a crash; it
  // replays up to where it stops.
  std::optional<Ending> ending;
  uint32_t end_line = 0;  // the end line, or the last line
};

// The one-letter name of a wait kind in the text, and what it stands for in words.
char WaitLetter(pc::WaitKind kind);
std::string_view WaitWords(pc::WaitKind kind);

// The text of a recording, made as it goes: the header at once, then whole
// lines handed to `emit` as they are complete, so that what was handed on
// always replays. A line breaks at each mark, after about 72 characters,
// and when Flush asks (before a rest, when nothing may come for a while).
class Writer {
 public:
  using Emit = std::function<void(std::string_view text)>;
  Writer(const Header& header, Emit emit);

  void Add(const Entry& entry);
  // Ends the line under way and hands it on.
  void Flush();
  void End(Ending ending);

 private:
  void AddWait(const WaitAnswer& wait);
  void CloseRun();
  // A token, or one more turn of the block being repeated.
  void Token(const std::string& token);
  void SettleRepeat();
  void EndRepeat();
  void Put(const std::string& token);
  void BreakLine();

  Emit emit_;
  std::string line_;
  size_t tokens_on_line_ = 0;
  // The last tokens on the line as written, for finding a block that repeats.
  std::vector<std::string> recent_;
  // A block of tokens repeating: the block, its turns after the first, and
  // how much of the next turn has come.
  std::vector<std::string> block_;
  uint32_t turns_ = 0;
  size_t matched_ = 0;
  // Retrace waits that gave nothing or a small move, not yet written: the
  // motion characters, and how many of them at the end moved nothing.
  std::string run_;
  uint32_t still_ = 0;
  int last_x_ = 320;  // where the pointer was, for the moves of a run
  int last_y_ = 100;
  int run_dx_ = 0;  // the run's last move, which the next is told against
  int run_dy_ = 0;
  std::optional<uint64_t> last_count_;
};

struct ParseError {
  uint32_t line = 0;
  std::string message;
};

// A recording from its text, or the first thing wrong with it.
std::variant<Recording, ParseError> Parse(std::string_view text);

}  // namespace recording
