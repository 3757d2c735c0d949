#pragma once
// Whole-file reads and writes that never leave a half-written file: output
// goes to a temporary name beside the target and is renamed over it only
// when complete.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace make_data {

// The file's bytes, or nullopt with `error` set.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  std::string* error);

// A fresh name in the target's folder, for writing before the rename.
std::filesystem::path TempPathBeside(const std::filesystem::path& target);

// Renames a complete temporary file over the target; on failure removes the
// temporary file and sets `error`.
bool CommitTempFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                    std::string* error);

// Writes all bytes to the target through a temporary file.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         std::string* error);

}  // namespace make_data
