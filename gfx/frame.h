#pragma once
// The framed window widget, assembled from eight pieces cut from
// "window.img" at start-up.

#include <cstdint>
#include <string_view>

#include "gfx/regions.h"
#include "platform/image_block.h"
#include "platform/screen.h"

namespace gfx {

struct FrameSprites {
  platform::BlockStore top_left = platform::MakeBlockStore(111);
  platform::BlockStore top = platform::MakeBlockStore(16);
  platform::BlockStore top_right = platform::MakeBlockStore(111);
  platform::BlockStore left = platform::MakeBlockStore(11);
  platform::BlockStore right = platform::MakeBlockStore(11);
  platform::BlockStore bottom_left = platform::MakeBlockStore(101);
  platform::BlockStore bottom = platform::MakeBlockStore(11);
  platform::BlockStore bottom_right = platform::MakeBlockStore(101);
};

// Copies the eight pieces from the screen (where "window.img" was drawn at
// (0, 0)) in their order.
void CutFrameSprites(const platform::Screen& screen, FrameSprites& sprites);

// frame 1: pieces, shadow title in colour 120, client area; always the white
// title at (x + 3, y + 1).
void DrawFrame(Canvas canvas, const FrameSprites& sprites, int16_t x, int16_t y, int16_t w,
               int16_t h, std::string_view title, int16_t frame);

}  // namespace gfx
