#pragma once
// Lines for the person who started the program, on standard error. They
// never hold the game up: a stderr that is closed, has no reader or is full
// loses the line, and the game goes on.

#include <string_view>

namespace hosts {

// Writes `text` to standard error as far as it can go without waiting.
void WriteDiagnostic(std::string_view text);

// At start, before any library opens a descriptor: a closed standard
// descriptor (0, 1 or 2) is opened on /dev/null, so that nothing else (the
// X connection) takes its number and gets the lines meant for stderr; and a
// write to a pipe without a reader fails instead of killing the program.
void PrepareStandardStreams();

}  // namespace hosts
