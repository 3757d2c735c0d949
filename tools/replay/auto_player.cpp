/*
 * Plays by answering the host's input points: at a retrace wait it releases a held button, lets a
 * poll pass, or picks a target and presses. A click thus spans two polls, with button_down_
 * carrying the state between them. AtInputPoint and PassIdlePolls both advance polls_waited_, so
 * waiting costs the same polls whether they pass singly or in bulk.
 */
#include "tools/replay/auto_player.h"

#include <algorithm>
#include <vector>

#include "board/board.h"
#include "game/cell_geometry.h"
#include "game/pointer_mapping.h"
#include "pc/mouse_driver.h"

namespace replay {
namespace {

bool HasPartner(const board::Board& b, int c, int r) {
  const board::CellColour colour = b(c, r);
  if (colour == board::kEmpty) return false;
  // Each edge test comes before its read, so no cell outside the board is looked at.
  return (r != 1 && b(c, r - 1) == colour) || (r != board::kRows && b(c, r + 1) == colour) ||
         (c != board::kColumns && b(c + 1, r) == colour) || (c != 1 && b(c - 1, r) == colour);
}

}  // namespace

AutoPlayer::AutoPlayer(game::Run& run, Options options)
    : run_(run), options_(options), choice_state_(options.seed) {}

uint64_t AutoPlayer::PassIdlePolls(uint64_t most, hosts::headless::HeadlessHost&) {
  // A release is input; so is the click after the wait.
  if (button_down_ || polls_waited_ >= options_.polls_before_click) return 0;
  // With 10 polls to wait and 4 gone, a request for 100 passes 6; the next poll then clicks.
  const uint64_t passed =
      std::min(static_cast<uint64_t>(options_.polls_before_click - polls_waited_), most);
  polls_waited_ += static_cast<int64_t>(passed);
  return passed;
}

uint32_t AutoPlayer::NextChoice() {
  // Its own generator, so the player never touches the game's random source.
  choice_state_ = choice_state_ * 1664525u + 1013904223u;
  // The low bits of a power-of-two generator repeat after short periods, so they are dropped
  // before callers take a remainder.
  return choice_state_ >> 8;
}

bool AutoPlayer::PointAtButton(pc::Pc& pc, const char* label) {
  const gfx::RegionTable& regions = run_.region_table;
  const int i = regions.Find(label);
  if (i == 0) return false;
  game::PointMouseAt(pc.mouse, regions.CentreX(i), regions.CentreY(i));
  return true;
}

void AutoPlayer::AtInputPoint(pc::WaitKind kind, pc::Pc& pc, hosts::headless::HeadlessHost&) {
  if (kind != pc::WaitKind::kRetrace) return;
  if (button_down_) {
    pc.mouse.SetButtons(0);
    button_down_ = false;
    return;
  }
  if (polls_waited_ < options_.polls_before_click) {
    ++polls_waited_;
    return;
  }
  polls_waited_ = 0;

  struct Cell {
    int c, r;
  };
  std::vector<Cell> groups, blocks;
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) {
      if (run_.board(c, r) == board::kEmpty) continue;
      blocks.push_back({c, r});
      if (HasPartner(run_.board, c, r)) groups.push_back({c, r});
    }
  }

  bool pointed = false;
  // In this order a setting of 0 never reaches the remainder, and no choice is drawn while the
  // mix-up is unavailable.
  if (options_.mixup_one_in > 0 && run_.mixup_available != 0 &&
      NextChoice() % static_cast<uint32_t>(options_.mixup_one_in) == 0) {
    pointed = PointAtButton(pc, "MIXUP");
  }
  if (!pointed) {
    const std::vector<Cell>& pool = groups.empty() ? blocks : groups;
    if (pool.empty()) {
      pointed = PointAtButton(pc, "GOVER");
    } else {
      const Cell cell = options_.seed == 0 ? pool.front() : pool[NextChoice() % pool.size()];
      game::PointMouseAt(pc.mouse, game::CellCentreX(cell.c), game::CellCentreY(cell.r));
      pointed = true;
    }
  }
  // With no button to point at nothing is pressed, and the full wait starts over, as polls_waited_
  // is already 0.
  if (!pointed) return;
  pc.mouse.SetButtons(pc::kLeftButton);
  button_down_ = true;
  ++clicks_;
}

}  // namespace replay
