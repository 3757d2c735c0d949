#pragma once
// Boards drawn as text, so a test case reads as a picture: ten rows from the
// top, sixteen characters each, '.' empty, R red, B blue, G green, Y yellow.

#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "board/board.h"

namespace test_support {

using Picture = std::array<std::string_view, board::kRows>;
using Rows = std::array<std::string, board::kRows>;

// Any malformed row or character fails the calling test.
board::Board BoardFromPicture(const Picture& picture);

// The board drawn back the same way, for comparisons that print as pictures.
Rows PictureOf(const board::Board& cells);

// Success when the board shows the picture; otherwise both, side by side.
// Use as EXPECT_TRUE(HasPicture(board, picture)).
::testing::AssertionResult HasPicture(const board::Board& cells, const Picture& picture);

}  // namespace test_support
