#pragma once
// A simple player for whole games on the headless host (tests, benchmarks):
// at play-loop polls it clicks a block that has a neighbour of its colour,
// else any block (which ends a board without moves), else GOVER (an empty
// board waits for it). Now and then it may ask for the mix-up. It may take
// its time over each click, as a person looks at the board first.

#include <cstdint>

#include "game/run.h"
#include "hosts/headless/headless_host.h"

namespace replay {

class AutoPlayer : public hosts::headless::Driver {
 public:
  struct Options {
    // 0: always the first such block in column order; otherwise the seed of
    // the player's own choices among them.
    uint32_t seed = 0;
    // Clicks MIXUP (while it is on the screen) on one click in this many; 0 never.
    int mixup_one_in = 0;
    // Play-loop polls it lets pass, doing nothing, before each click.
    int64_t polls_before_click = 0;
  };

  explicit AutoPlayer(game::Run& run) : AutoPlayer(run, Options{}) {}
  AutoPlayer(game::Run& run, Options options);

  void AtInputPoint(pc::WaitKind kind, pc::Pc& pc, hosts::headless::HeadlessHost& host) override;
  uint64_t PassIdlePolls(uint64_t most, hosts::headless::HeadlessHost& host) override;

  int64_t clicks() const { return clicks_; }

 private:
  uint32_t NextChoice();
  bool PointAtButton(pc::Pc& pc, const char* label);

  game::Run& run_;
  Options options_;
  uint32_t choice_state_;
  bool button_down_ = false;
  int64_t polls_waited_ = 0;  // before the next click
  int64_t clicks_ = 0;
};

}  // namespace replay
