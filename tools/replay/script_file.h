#pragma once
// Reading a script file whole, refusing what is not a readable regular file
// (a directory, a FIFO that would block, a device, a file that fails to read)
// with a message instead of running an empty script.

#include <string>

namespace replay {

// True with the file's bytes in `text`; false with what went wrong in `error`.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error);

}  // namespace replay
