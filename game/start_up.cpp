// The start-up sequence. Its visible steps keep this order: the frame pieces
// and the cursor are cut from pictures drawn on the screen, so each picture
// must be on the screen, alone, when its pieces are grabbed.

#include "game/mouse_call.h"
#include "game/screens.h"
#include "game/stages.h"
#include "gfx/edit_line.h"
#include "gfx/font.h"
#include "gfx/frame.h"
#include "gfx/image_file.h"
#include "gfx/regions.h"

namespace game {

Stage StartUp(Run& run) {
  pc::Pc& pc = run.pc;
  // The 320 x 200 mode comes up black; the run's tables exist with the run.
  pc.screen.Clear();
  gfx::LoadFont(pc, run.font_table);
  CallMouse(run, kShowPointer, 1);

  gfx::DrawImageFile(pc, "window.img", 0, 0, kWindowPictureSize, 0);
  gfx::CutFrameSprites(pc.screen, run.frame_sprites);
  pc.screen.Clear();

  gfx::DrawImageFile(pc, "CURSOR.img", 0, 0, kCursorPictureSize, 0);
  gfx::CutCursorSprite(pc.screen, run.cursor_sprite);
  CallMouse(run, kHidePointer);
  pc.screen.Clear();

  run.round_phase = kNormalBoard;
  pc.screen.Clear();

  gfx::DrawImageFile(pc, "zuzulogo.img", 70, 40, kLogoPictureSize, 0);
  gfx::DrawButton(CanvasOf(run), run.region_table, 80, 130, 30, 8, kCreditLine,
                  gfx::kStyleLabelOnly, kLabelColour, 0, kDrawOnly);
  pc.WaitSeconds(6);
  pc.screen.Clear();
  return Stage::NewGame;
}

}  // namespace game
