#pragma once
// Writing a file a tool was told to make. Only a regular file is replaced,
// and atomically: the bytes go to a fresh temporary file beside the target,
// renamed over it when complete, so a failure leaves the old file as it was.
// Anything else at the path is refused and left alone: a directory, a
// device (/dev/null stays a device), a FIFO, a socket, and a symbolic link,
// even one to a regular file, since replacing the link would cut it and
// writing through it would write where the user did not name.

#include <cstdint>
#include <filesystem>
#include <span>

#include "tools/safe_files/file_error.h"

namespace safe_files {

// True when the path is free or a regular file, so a tool can refuse before
// doing its work; false with `error` set.
bool CheckOutputPath(const std::filesystem::path& target, FileError* error);

// Writes `bytes` as the whole target (checked as above); false with `error`
// set, and the target untouched, on failure.
bool WriteOutputFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                     FileError* error);

}  // namespace safe_files
