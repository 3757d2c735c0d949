#pragma once
// The state of one run of the program, from start-up to QUIT: the board, the
// click regions, the scores and the flags of the round, the font and sprites
// cut at start-up, the mouse registers, and the emulated PC it all runs on.
// Everything starts as zero and empty text; start-up sets the round phase.

#include <cstdint>
#include <string>

#include "board/board.h"
#include "board/group.h"
#include "gfx/edit_line.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/regions.h"
#include "pc/mouse_driver.h"
#include "pc/pc.h"

namespace game {

// RoundPhase values.
inline constexpr int16_t kNormalBoard = 1;
inline constexpr int16_t kBonusBoard = 2;

struct Run {
  explicit Run(pc::Pc& pc_in) : pc(pc_in) {}
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  pc::Pc& pc;

  board::Board board;
  board::GroupList group_list;
  gfx::RegionTable region_table;  // region_table.count is RegionCount

  double score = 0;
  double high_score = 0;
  double last_gain = 0;
  int16_t last_group_size = 0;
  std::string moves_left;  // "yes", "no", or empty before the first click on a block

  int16_t round_phase = 0;
  int16_t mixup_available = 0;
  int16_t press_latch = 0;
  std::string current_label;
  int16_t pointer_x = 0;
  int16_t pointer_y = 0;

  gfx::FontTable font_table{};
  gfx::FrameSprites frame_sprites;
  gfx::CursorSprite cursor_sprite;

  // The registers of the last MouseCall; the function number travels in its
  // own variable and the driver's AX comes back into it.
  int16_t mouse_function = 0;
  pc::MouseState mouse_state;
};

}  // namespace game
