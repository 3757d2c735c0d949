#pragma once
// Screens compared with golden PNGs kept beside the tests. With
// KWAD_UPDATE_GOLDENS=1 in the environment, the one switch for every golden
// (the replay scripts' too), a golden is written from the screen instead,
// when it is missing or shows other pixels; that is only ever done on
// purpose, after a change to the pictures.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <span>

#include "pc/screen.h"

namespace test_support {

// True when KWAD_UPDATE_GOLDENS is exactly "1".
bool UpdatingGoldens();

// The screen as the headless host saves it (indexed PNG, default palette)
// shows the same pixels as `golden`, whatever the bytes of either (see
// png_pixels.h). A failure names the first pixel that differs and keeps what
// was drawn in the temporary directory. Use as
// EXPECT_TRUE(ScreenMatchesGolden(...)).
::testing::AssertionResult ScreenMatchesGolden(const pc::Screen::Pixels& pixels,
                                               const std::filesystem::path& golden);

// The same for a picture of palette indices of any size (a screen as a
// window of `width` x `height` shows it).
::testing::AssertionResult PictureMatchesGolden(std::span<const uint8_t> indices, int width,
                                                int height, const std::filesystem::path& golden);

}  // namespace test_support
