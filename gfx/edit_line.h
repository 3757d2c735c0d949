#pragma once
// The line entry field: one line of text typed at a place on the screen with
// a block cursor, Left, Right, Backspace, and Enter, Tab or Esc to finish.

#include <cstdint>
#include <string>

#include "gfx/font.h"
#include "pc/image_block.h"
#include "pc/pc.h"

namespace gfx {

// The 6 x 8 cursor, cut from "CURSOR.img" at start-up.
struct CursorSprite {
  pc::BlockStore block = pc::MakeBlockStore(101);
};

// Copies the cursor from the screen, where "CURSOR.img" was drawn at (0, 0).
void CutCursorSprite(const pc::Screen& screen, CursorSprite& cursor);

// Returns the text typed (at most width - 1 characters) after Enter or Tab,
// the empty text after Esc (or when the run is closing).
std::string EditLine(pc::Pc& pc, const FontTable& font, const CursorSprite& cursor, int16_t x,
                     int16_t y, int16_t width, int16_t colour);

}  // namespace gfx
