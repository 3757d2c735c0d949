/*
 * Turns the bytes of a checked regular file into the script's text.
 */
#include "tools/replay/script_file.h"

#include "tools/safe_files/input_file.h"

namespace replay {

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  safe_files::FileError failure;
  const auto bytes = safe_files::ReadInputFile(path, &failure);
  // On failure `text` keeps what it held; only `error` is set.
  if (!bytes) {
    error = "cannot read the script: " + failure.reason;
    return false;
  }
  text.assign(bytes->begin(), bytes->end());
  return true;
}

}  // namespace replay
