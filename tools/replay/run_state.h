#pragma once
// The state of a run as JSON, for dumps: the round, the scores, the click
// regions, the last group, the clock, the random source and the board.

#include <vector>

#include <nlohmann/json.hpp>

#include "game/run.h"
#include "hosts/headless/headless_host.h"

namespace replay {

// Keys in this order: phase, mixup, score, highscore, gain, blocks, moves,
// label, regions, group, time, random, board (rows 1..10 from the top, each
// of columns 1..16).
nlohmann::ordered_json RunState(game::Run& run);

// Each tone as {start, frequency, duration}: the time of day it started (s)
// and its length in clock ticks.
nlohmann::ordered_json TonesJson(const std::vector<hosts::headless::ToneRecord>& tones);

}  // namespace replay
