#pragma once
// Opening a file a tool was given to read. Only a regular file is read: a
// directory, a device (which may never end, as /dev/zero) or a FIFO (whose
// open would wait for a writer) is refused, and a FIFO is never opened in a
// way that blocks.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "tools/safe_files/file_error.h"

namespace safe_files {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using InputFile = std::unique_ptr<std::FILE, FileCloser>;

// The file open for reading from its start, or null with `error` set.
InputFile OpenInputFile(const std::filesystem::path& path, FileError* error);

// The whole file, or nullopt with `error` set.
std::optional<std::vector<uint8_t>> ReadInputFile(const std::filesystem::path& path,
                                                  FileError* error);

}  // namespace safe_files
