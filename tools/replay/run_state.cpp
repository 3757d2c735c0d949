/*
 * Builds the JSON that dumps show, from a run and from the host's list of tones. The ordered_json
 * type keeps keys in the order they are first assigned, so moving an assignment here changes the
 * dumped text.
 */
#include "tools/replay/run_state.h"

#include <cmath>
#include <cstdint>

#include "board/board.h"
#include "pc/clock.h"
#include "pc/hardware.h"

namespace replay {
namespace {

// Scores are whole numbers held in doubles; JSON shows them without ".0".
int64_t Whole(double value) {
  // Rounded, not cut: 2.9999999 gives 3, where a plain cast gives 2.
  return static_cast<int64_t>(std::llround(value));
}

// A time-of-day reading is hundredths / 100 rounded to a single; show the
// hundredths it came from.
double Hundredths(float seconds) {
  // The single nearest 0.07 widens to about 0.0700000003; times 100 it rounds to 7, and 7 / 100
  // prints as 0.07.
  return std::round(double{seconds} * 100.0) / 100.0;
}

}  // namespace

nlohmann::ordered_json RunState(game::Run& run) {
  nlohmann::ordered_json state;
  state["phase"] = run.round_phase;
  state["mixup"] = run.mixup_available;
  state["score"] = Whole(run.score);
  state["highscore"] = Whole(run.high_score);
  state["gain"] = Whole(run.last_gain);
  state["blocks"] = run.last_group_size;
  state["moves"] = run.moves_left;
  state["label"] = run.current_label;
  state["regions"] = run.region_table.count;
  nlohmann::ordered_json group = nlohmann::ordered_json::array();
  for (int i = 1; i <= board::kCells; ++i) {
    // Unused entries are skipped, so a position in the JSON array need not match the index in
    // group_list.
    if (!run.group_list[i].empty()) group.push_back(run.group_list[i]);
  }
  state["group"] = std::move(group);
  state["time"] = Hundredths(run.pc.TimeOfDay());
  state["random"] = run.pc.random.RandomState();
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  for (int r = 1; r <= board::kRows; ++r) {
    nlohmann::ordered_json row = nlohmann::ordered_json::array();
    // The board takes the column first, the JSON the row first: column 3 of row 2 is board[1][2]
    // in the dump.
    for (int c = 1; c <= board::kColumns; ++c) row.push_back(run.board(c, r));
    rows.push_back(std::move(row));
  }
  state["board"] = std::move(rows);
  return state;
}

nlohmann::ordered_json TonesJson(const std::vector<hosts::headless::ToneRecord>& tones) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& tone : tones) {
    // Whole ticks first, then the wrap at midnight: a tone begun 5 ticks into the second day shows
    // the time of tick 5.
    const auto tick =
        static_cast<uint32_t>(tone.start_count / pc::kCountsPerTick % pc::kTicksPerDay);
    nlohmann::ordered_json entry;
    entry["start"] = Hundredths(pc::TimeOfDayFromTicks(tick));
    entry["frequency"] = tone.frequency_hz;
    // Whole ticks stay an integer in the JSON (2), and only a broken length becomes a fraction
    // (2.5).
    if (tone.duration_counts % pc::kCountsPerTick == 0) {
      entry["duration"] = tone.duration_counts / pc::kCountsPerTick;
    } else {
      entry["duration"] =
          static_cast<double>(tone.duration_counts) / static_cast<double>(pc::kCountsPerTick);
    }
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace replay
