#pragma once
// What the tools that run the game itself on the headless PC share: the
// check that every data file is there before the run, the run's start time
// and the click on the first board's largest group.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "game/run.h"

namespace make_data {

// The replays start at midnight too, so the first board is theirs.
inline constexpr uint32_t kSessionStartHundredths = 0;

// Every file the game reads must be there, so that a missing one is named
// (as "TOOL: PATH: no such file") and the game never creates one: it creates
// a missing font.
bool CheckDataFiles(const std::filesystem::path& data_dir, std::string_view tool);

// Points the mouse at the first cell of the board's largest group and presses
// the left button. Labels that name no cell make no group. False, and no
// press, when no region makes a group.
bool PressLargestGroup(game::Run& run);

}  // namespace make_data
