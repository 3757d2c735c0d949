#pragma once
// Where the program finds its data. The game reads its files from the
// current directory, so the program first moves to a directory that holds
// them: the current one, else the installed copy, else (for a program still
// in its build tree) the source tree's data/. When none holds them it does
// not run at all: the game would create an empty font file wherever it ran.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

// True when `directory` holds at least one of the pictures the game reads
// (data/files.cmake) as a regular file, found without regard to letter case
// as the game finds them. A copy that misses some still counts, so the
// game's own report names what is missing rather than someone else's data
// being used. The font does not count on purpose: the game creates an empty
// one wherever it runs without one, so a font alone marks a folder the game
// once ran in, not a copy of its data.
bool HoldsGameData(const std::filesystem::path& directory);

// Where this build puts things, as it was configured.
struct BuildLayout {
  std::filesystem::path install_data;  // <datadir>/rolo-plumo of the configured prefix
  std::filesystem::path build_tree;    // the build directory the program was made in
  std::filesystem::path source_data;   // data/ of the source tree it was made from
};
BuildLayout ConfiguredLayout();

// True when `file` lies inside the directory `directory` (after making both
// absolute and resolving the links that exist).
bool LiesInside(const std::filesystem::path& file, const std::filesystem::path& directory);

// The directories to look in, in order: `current`; beside the executable
// `exe`, <bin>/../share/rolo-plumo (so a moved prefix still works); the
// configured install; and, only when `exe` lies inside the build tree, the
// source tree's data (an installed program never reads a source tree).
// Unknown places (an empty `current` or `exe`) and repeats are left out.
std::vector<std::filesystem::path> DataDirectoryCandidates(const std::filesystem::path& current,
                                                           const std::filesystem::path& exe,
                                                           const BuildLayout& layout);

// The first candidate that holds the game's data, or nothing.
std::optional<std::filesystem::path> ChooseDataDirectory(
    std::span<const std::filesystem::path> candidates);

// "kwad: cannot find the game's data files (looked in A, B, C)"
std::string NoDataMessage(std::span<const std::filesystem::path> candidates);

}  // namespace app
