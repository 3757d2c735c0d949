// The replay script reader on a script made of the input. A script it reads
// holds only commands in their allowed ranges; one it refuses names a
// line of the script.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "board/board.h"
#include "fuzz/check.h"
#include "tools/replay/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  const replay::ParseResult parsed = replay::ParseScript(in);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (parsed.error) {
    KWAD_FUZZ_CHECK(parsed.error->line >= 1 && parsed.error->line <= lines,
                    "the error names no line");
    KWAD_FUZZ_CHECK(!parsed.error->message.empty(), "the error says nothing");
    return 0;
  }
  KWAD_FUZZ_CHECK(parsed.script.start_hundredths < 24 * 3600 * 100, "the clock is past midnight");
  int last_line = 0;
  for (const replay::Command& command : parsed.script.commands) {
    KWAD_FUZZ_CHECK(command.line >= last_line && command.line <= lines,
                    "commands out of line order");
    last_line = command.line;
    using Kind = replay::Command::Kind;
    if (command.kind == Kind::kMove) {
      KWAD_FUZZ_CHECK(command.x >= -1 && command.x <= 318 && command.y >= -1 && command.y <= 198,
                      "a pointer position off the screen");
    }
    if (command.kind == Kind::kPolls || command.kind == Kind::kTicks) {
      KWAD_FUZZ_CHECK(command.count >= 0, "a negative count");
    }
  }
  return 0;
}
