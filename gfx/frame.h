#pragma once
// The framed window widget, assembled from eight pieces cut from
// "window.img" at start-up.

#include <cstdint>
#include <string_view>

#include "gfx/regions.h"
#include "pc/image_block.h"
#include "pc/screen.h"

namespace gfx {

struct FrameSprites {
  pc::BlockStore top_left = pc::MakeBlockStore(111);
  pc::BlockStore top = pc::MakeBlockStore(16);
  pc::BlockStore top_right = pc::MakeBlockStore(111);
  pc::BlockStore left = pc::MakeBlockStore(11);
  pc::BlockStore right = pc::MakeBlockStore(11);
  pc::BlockStore bottom_left = pc::MakeBlockStore(101);
  pc::BlockStore bottom = pc::MakeBlockStore(11);
  pc::BlockStore bottom_right = pc::MakeBlockStore(101);
};

// Copies the eight pieces from the screen (where "window.img" was drawn at
// (0, 0)) in their order.
void CutFrameSprites(const pc::Screen& screen, FrameSprites& sprites);

// frame 1: pieces, shadow title in colour 120, client area; always the white
// title at (x + 3, y + 1).
void DrawFrame(Canvas canvas, const FrameSprites& sprites, int16_t x, int16_t y, int16_t w,
               int16_t h, std::string_view title, int16_t frame);

}  // namespace gfx
