#pragma once
// Where the program finds its data. It reads its files from the current
// directory; when that holds none of them (the program was started from a
// menu or a shell elsewhere), it moves to the installed copy.

#include <array>
#include <filesystem>
#include <span>
#include <string_view>

namespace app {

// The files the game reads.
inline constexpr std::array<std::string_view, 9> kDataFiles = {
    "window.img", "CURSOR.img", "zuzulogo.img", "RED.img",     "BLUE.img",
    "GREEN.img",  "YELLOW.img", "BLANK.img",    "system1.fnt",
};

// True when `directory` holds at least one of the data files, found without
// regard to letter case as the game finds them.
bool HoldsGameData(const std::filesystem::path& directory);

// The directory to run in: `current` when it holds any data file (a partial
// copy gives the game's own report for what is missing), else the first of
// `installed` that does, else `current`.
std::filesystem::path ChooseDataDirectory(const std::filesystem::path& current,
                                          std::span<const std::filesystem::path> installed);

// The installed data directories to look in: beside the executable
// (<prefix>/bin/../share/rolo-plumo, so a moved install still works), then
// the one the build was configured for.
std::array<std::filesystem::path, 2> InstalledDataDirectories();

}  // namespace app
