/*
 * Builds a window from eight pieces of a picture. CutFrameSprites must run first, while that
 * picture stands at (0, 0) on the screen; DrawFrame then sets the corners, repeats the
 * one-pixel-thick edge pieces between them, clears the inside and writes the title over its
 * shadow.
 */
#include "gfx/frame.h"

#include <span>

namespace gfx {

namespace {

constexpr int16_t kShadowColour = 120;
constexpr int16_t kTitleColour = 15;
// The window's title passes 1 as DrawText's unused fifth argument.
constexpr int16_t kTitleFifth = 1;

void Put(pc::Screen& screen, int x, int y, const pc::BlockStore& piece) {
  screen.Copy(x, y, std::span<const uint8_t>(piece), pc::CopyAction::kCopy);
}

// Wraps as a 16-bit register would: 32770 becomes -32766.
int16_t Wrap16(int value) {
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

}  // namespace

void CutFrameSprites(const pc::Screen& screen, FrameSprites& sprites) {
  screen.Grab(0, 0, 8, 15, sprites.top_left);
  screen.Grab(9, 0, 9, 15, sprites.top);
  screen.Grab(30, 0, 38, 15, sprites.top_right);
  screen.Grab(0, 16, 8, 16, sprites.left);
  screen.Grab(30, 16, 38, 16, sprites.right);
  screen.Grab(0, 25, 8, 40, sprites.bottom_left);
  screen.Grab(9, 25, 9, 40, sprites.bottom);
  screen.Grab(30, 25, 38, 40, sprites.bottom_right);
}

void DrawFrame(Canvas canvas, const FrameSprites& sprites, int16_t x, int16_t y, int16_t w,
               int16_t h, std::string_view title, int16_t frame) {
  pc::Screen& screen = canvas.screen;
  if (frame == 1) {
    const int right_x = x + w + 1;
    const int bottom_y = y + h + 1;
    Put(screen, x, y, sprites.top_left);
    Put(screen, right_x, y, sprites.top_right);
    Put(screen, x, bottom_y, sprites.bottom_left);
    Put(screen, right_x, bottom_y, sprites.bottom_right);

    // The corners are 9 wide, so the edge fills x + 9 to x + w: w = 20 takes 12 copies, ending
    // just before right_x = x + 21. At 8 or less there are none.
    const int last_i = w - 8;
    for (int i = 1; i <= last_i; ++i) {
      Put(screen, x + 8 + i, y, sprites.top);
      Put(screen, x + 8 + i, bottom_y, sprites.bottom);
    }
    const int last_j = h - 15;
    for (int j = 1; j <= last_j; ++j) {
      Put(screen, x, y + 15 + j, sprites.left);
      Put(screen, right_x, y + 15 + j, sprites.right);
    }

    int16_t shadow_x = Wrap16(x + 2);
    DrawText(screen, canvas.font, title, shadow_x, Wrap16(y + 2), kShadowColour, kTitleFifth, 0);
    // Must follow the pieces, since it clears their inner parts too, such as columns x + 6 to x +
    // 8 on the left.
    screen.Line(x + 6, y + 13, x + w + 3, y + h + 8, 0, pc::LineKind::kFilledBox);
  }
  // Outside the branch: any other frame value writes just the title.
  int16_t title_x = Wrap16(x + 3);
  DrawText(screen, canvas.font, title, title_x, Wrap16(y + 1), kTitleColour, kTitleFifth, 0);
}

}  // namespace gfx
