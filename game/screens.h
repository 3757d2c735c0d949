#pragma once
// What the game screens show and where: the credit line, the title and
// status bars, the command buttons, the cell pictures and the outline of a
// group's cell.

#include <string>
#include <string_view>

#include "board/board.h"
#include "game/run.h"

namespace game {

inline constexpr std::string_view kCreditLine = "click groups of 2 or more blocks";
inline constexpr std::string_view kTitleText = "Rolo Plumo v1.0     highscore:";
inline constexpr std::string_view kBonusRoundText = "bonus round";
inline constexpr std::string_view kGameOverText = "game over";

// The buffers pictures are drawn through, by their highest element
// (DrawImageFile's `size`): a cell picture, then the three start-up pictures.
inline constexpr int16_t kCellPictureSize = 400;
inline constexpr int16_t kWindowPictureSize = 2600;
inline constexpr int16_t kCursorPictureSize = 100;
inline constexpr int16_t kLogoPictureSize = 28000;

// White, the colour of every label the game writes on buttons and bars.
inline constexpr int16_t kLabelColour = 15;

// DrawButton's last argument: register the rectangle as a click region
// before drawing, or only draw.
inline constexpr int16_t kRegisterRegion = 1;
inline constexpr int16_t kDrawOnly = 0;

std::string TitleBarText(double high_score);
std::string StatusBarText(double score, double last_gain, int16_t last_group_size);

// "BLANK.img" for an empty cell, then red, blue, green, yellow.
std::string_view CellPicture(board::CellColour colour);

gfx::Canvas CanvasOf(Run& run);

// The title and status bars, then QUIT, NEW, GOVER and, while the board's
// mix-up is unspent, MIXUP; the four buttons are registered in that order.
void DrawBars(Run& run);

// The cell's click region, labelled with its CellKey; nothing is drawn.
void RegisterCell(Run& run, int column, int row);

// The cell's picture at its origin.
void DrawCell(Run& run, int column, int row);

// The white outline of a cell that joins a group.
void HighlightCell(Run& run, int column, int row);

// A new block's colour: the random source is reseeded from the clock before
// every draw, so the colours follow the clock readings. The draw itself is
// mapped to a colour by board::RollColour.
board::CellColour RollColour(pc::Pc& pc);

}  // namespace game
