#pragma once
// The replay script: one command a line, read whole before the run starts so
// that a line the tool cannot read stops it before anything happens.
//
//   clock HH:MM:SS.hh   time of day at the start (first line only; 12:00:00.00)
//   key NAME            a key press: one printable character, or Enter, Esc, Tab,
//                       Backspace, Space, Left, Right, Up, Down, Home, End, Delete
//   click X Y           at a play-loop poll: pointer at PointerX X, PointerY Y and
//                       the left button down, up at the next poll
//   cell C R            a click at the centre of cell (C, R)
//   button NAME         a click at the centre of QUIT, NEW, GOVER or MIXUP as
//                       registered at that moment
//   move X Y, press, release   the pieces of a click one at a time
//   polls N             N play-loop polls pass (at most a day's worth)
//   ticks N             N clock ticks pass, wherever the program waits (at most
//                       a day's worth)
//   dump, shot FILE, tones     the run's state, the screen, the tones so far
// Blank lines and lines starting with # are ignored.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "pc/keyboard.h"

namespace replay {

struct Command {
  enum class Kind {
    kKey,         // key
    kMove,        // x, y: PointerX and PointerY the play loop will compute
    kButtonMove,  // text: the label of the button to point at
    kPress,
    kRelease,
    kPolls,  // count
    kTicks,  // count
    kDump,
    kShot,  // text: the file
    kTones,
  };
  Kind kind = Kind::kDump;
  int line = 0;        // of the script, for messages
  std::string verb{};  // the line's command as written (a click's pieces share it)
  pc::Key key{};
  int x = 0;
  int y = 0;
  int64_t count = 0;
  std::string text{};
};

struct Script {
  uint32_t start_hundredths = 12 * 3600 * 100;
  std::vector<Command> commands;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Reads a whole script; a click, cell or button line becomes a move, a press
// and a release. On the first line it cannot read it gives that line's error.
struct ParseResult {
  Script script;
  std::optional<ScriptError> error;
};
ParseResult ParseScript(std::istream& in);

// The key named in a script, if it is one.
std::optional<pc::Key> KeyByName(const std::string& name);

}  // namespace replay
