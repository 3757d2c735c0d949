#pragma once
// A private directory for one fuzzing process, made on first use and removed
// at exit: the code under test reads its inputs from files by name, and
// writing them anywhere shared would race other processes and could change
// files that are not ours.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kwad_fuzz {

const std::filesystem::path& ScratchDir();

// Replaces the file of that name in ScratchDir() with exactly these bytes.
std::filesystem::path WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes);

// A copy of the game's data folder inside ScratchDir(), made once.
const std::filesystem::path& ScratchDataDir();

}  // namespace kwad_fuzz
