/*
 * Reduces a run to values that are easy to compare: the stage name and score as they are, the
 * other tracked state and the screen's pixels as two digests. Values enter StateDigest in a fixed
 * order; adding, dropping or moving one makes earlier recordings disagree.
 */
#include "game/stage_mark.h"

#include <cstdio>

#include "pc/digest.h"

namespace game {

namespace {

// 17 significant digits tell any two finite doubles apart: 0.1 becomes 0.10000000000000001.
std::string Exact(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

uint32_t StateDigest(const Run& run) {
  pc::Digest digest;
  for (int column = 1; column <= board::kColumns; ++column) {
    for (int row = 1; row <= board::kRows; ++row) {
      digest.Add(static_cast<uint64_t>(run.board(column, row)));
    }
  }
  for (const std::string& key : run.group_list) {
    digest.Add(key);
    // Ends each key, so that keys 1, 23 and 12, 3 do not run together.
    digest.Add(uint64_t{0xFF});
  }
  const gfx::RegionTable& regions = run.region_table;
  digest.Add(static_cast<uint64_t>(regions.count));
  for (int i = 1; i <= regions.count && i <= gfx::RegionTable::kLast; ++i) {
    const auto at = static_cast<size_t>(i);
    // Four 16-bit fields in one word: 1, 2, 3, 4 give 0x0001000200030004. The uint16_t step keeps
    // a negative value's sign bits out of the other fields.
    digest.Add(static_cast<uint64_t>(static_cast<uint16_t>(regions.left[at])) << 48 |
               static_cast<uint64_t>(static_cast<uint16_t>(regions.top[at])) << 32 |
               static_cast<uint64_t>(static_cast<uint16_t>(regions.width[at])) << 16 |
               static_cast<uint16_t>(regions.height[at]));
    digest.Add(regions.label[at]);
  }
  for (const double value : {run.high_score, run.last_gain}) digest.Add(Exact(value));
  digest.Add(run.moves_left);
  digest.Add(run.current_label);
  for (const int16_t value : {run.last_group_size, run.round_phase, run.mixup_available,
                              run.press_latch, run.pointer_x, run.pointer_y}) {
    digest.Add(static_cast<uint64_t>(static_cast<uint16_t>(value)));
  }
  digest.Add(uint64_t{run.pc.random.RandomState()});
  return digest.value32();
}

}  // namespace

StageMark MarkOf(const Run& run, Stage stage) {
  pc::Digest screen;
  screen.Add(run.pc.screen.pixels());
  return {StageName(stage), Exact(run.score), StateDigest(run), screen.value32()};
}

}  // namespace game
