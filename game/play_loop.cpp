#include "game/decisions.h"
#include "game/mouse_call.h"
#include "game/pointer_mapping.h"
#include "game/stages.h"

namespace game {
namespace {

constexpr int16_t kClickTone_hz = 9000;
constexpr float kClickToneTicks = 1;

}  // namespace

Stage PlayLoop(Run& run) {
  pc::Pc& pc = run.pc;
  CallMouse(run, kShowPointer);
  for (;;) {
    CallMouse(run, kReadMouse);
    run.pointer_x = PointerXFromDriver(run.mouse_state.cx);
    run.pointer_y = PointerYFromDriver(run.mouse_state.dx);
    // Paces the loop to the display; the position used is the one read above.
    pc.WaitRetrace();
    if (pc.closing()) return Stage::Quit;

    const LatchStep latch = UpdatePressLatch(run.press_latch, run.mouse_state.left);
    run.press_latch = latch.latch;
    if (!latch.fresh_press) continue;

    const int hit = run.region_table.Hit(run.pointer_x, run.pointer_y);
    if (hit == 0) continue;  // the press is taken all the same

    CallMouse(run, kHidePointer);
    run.current_label = run.region_table.label[hit];
    pc.PlayTone(kClickTone_hz, kClickToneTicks);
    return DispatchLabel(run.current_label, run.mixup_available);
  }
}

}  // namespace game
