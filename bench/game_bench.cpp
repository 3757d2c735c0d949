// What the game costs on the headless host, where waits take no real time:
// a full redraw beside the bare reading of its 160 picture files, group
// selection at its worst, and a whole game played from the first board to
// game over, at once and at a player's pace with the host resting or not.

#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "board/cell_key.h"
#include "board/group.h"
#include "game/machine.h"
#include "game/mouse_call.h"
#include "game/run.h"
#include "game/screens.h"
#include "gfx/font.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "tools/replay/auto_player.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"

namespace {

// The game's data files, copied so that nothing here can touch the originals.
class DataCopy {
 public:
  DataCopy() {
    path_ = std::filesystem::temp_directory_path() / ("kwad_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    for (const auto& entry : std::filesystem::directory_iterator(KWAD_DATA_DIR)) {
      if (entry.is_regular_file()) {
        std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
      }
    }
  }
  ~DataCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const DataCopy& Data() {
  static const DataCopy data;
  return data;
}

// A run with its first board generated and on the screen.
struct BoardRig {
  BoardRig() : pc(host, Data().path()), run(std::make_unique<game::Run>(pc)) {
    gfx::LoadFont(pc, run->font_table);
    run->round_phase = game::kNormalBoard;
    game::Step(*run, game::Stage::NewGame);
    game::Step(*run, game::Stage::GenerateBoard);
    run->moves_left = "yes";  // so that a redraw ends in the play loop
  }
  hosts::headless::HeadlessHost host{0};
  pc::Pc pc;
  std::unique_ptr<game::Run> run;
};

void BM_Redraw(benchmark::State& state) {
  BoardRig rig;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::Step(*rig.run, game::Stage::Redraw));
  }
  state.counters["files/s"] = benchmark::Counter(160.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMicrosecond);

// Only opening and reading the 160 files that a redraw of the same board
// reads, into a buffer of the size the redraw uses, with no drawing.
void BM_ReadRedrawFiles(benchmark::State& state) {
  BoardRig rig;
  std::array<uint8_t, 4 * (game::kCellPictureSize + 1)> buffer{};
  for (auto _ : state) {
    for (int c = 1; c <= board::kColumns; ++c) {
      for (int r = 1; r <= board::kRows; ++r) {
        pc::OpenResult opened =
            rig.pc.files.Open(game::CellPicture(rig.run->board(c, r)), pc::OpenMode::kRead);
        benchmark::DoNotOptimize(opened.file.Read(buffer));
      }
    }
  }
  state.counters["files/s"] = benchmark::Counter(160.0 * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadRedrawFiles)->Unit(benchmark::kMicrosecond);

// All 160 cells one colour: the longest list, the most text comparisons,
// and an outline drawn for every cell.
void BM_SelectGroupOneColour(benchmark::State& state) {
  BoardRig rig;
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) rig.run->board(c, r) = board::kBlue;
  }
  rig.run->current_label = board::MakeCellKey(1, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::Step(*rig.run, game::Stage::SelectGroup));
  }
  if (rig.run->group_list[board::kCells].empty()) state.SkipWithError("the group is not whole");
}
BENCHMARK(BM_SelectGroupOneColour)->Unit(benchmark::kMicrosecond);

// A whole game by the simple player: start-up, the normal board, its
// mix-up, the bonus board and the game-over screens.
void BM_WholeGame(benchmark::State& state) {
  int64_t clicks = 0;
  double virtual_s = 0;
  for (auto _ : state) {
    hosts::headless::HeadlessHost host(0);
    pc::Pc pc(host, Data().path());
    auto run = std::make_unique<game::Run>(pc);
    replay::AutoPlayer player(*run);
    host.set_driver(&player);
    game::PlayOneGame(*run);
    clicks += player.clicks();
    virtual_s += static_cast<double>(host.TimerCount() - host.start_count()) / 1193180.0;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["clicks"] = static_cast<double>(clicks) / n;
  state.counters["virtual_s"] = virtual_s / n;
}
BENCHMARK(BM_WholeGame)->Unit(benchmark::kMillisecond);

// The same player taking a second (70 polls) over each click, on a host that
// rests (1) or polls every frame (0): what the rest saves where the program
// only waits for input. The game is the same either way.
void BM_WholeGameAtAPlayersPace(benchmark::State& state) {
  const bool rest = state.range(0) != 0;
  int64_t clicks = 0;
  uint64_t polls = 0;
  for (auto _ : state) {
    hosts::headless::HeadlessHost host(0);
    host.set_rest(rest);
    pc::Pc pc(host, Data().path());
    auto run = std::make_unique<game::Run>(pc);
    replay::AutoPlayer player(*run, {.polls_before_click = 70});
    host.set_driver(&player);
    game::PlayOneGame(*run);
    clicks += player.clicks();
    polls += host.frames() - host.rested_polls();
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["clicks"] = static_cast<double>(clicks) / n;
  state.counters["polls_run"] = static_cast<double>(polls) / n;
}
BENCHMARK(BM_WholeGameAtAPlayersPace)
    ->ArgName("rest")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// An hour of virtual time at the board with no input (252,309 frames),
// polled (0) or at rest (1): the whole cost of waiting on the headless host.
void BM_AnHourAtTheBoard(benchmark::State& state) {
  const bool rest = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    BoardRig rig;
    game::CallMouse(*rig.run, game::kHidePointer, 1);  // the routine built, as start-up leaves it
    rig.host.set_rest(rest);
    std::istringstream script("polls 252309\n");
    std::ostringstream out, err;
    replay::ScriptDriver driver(replay::ParseScript(script).script, *rig.run, "bench", out, err);
    rig.host.set_driver(&driver);
    state.ResumeTiming();
    benchmark::DoNotOptimize(game::Step(*rig.run, game::Stage::PlayLoop));
  }
}
// A rig per hour, made outside the timing: a fixed count keeps the rested
// hours, which take microseconds, from running thousands of rigs.
BENCHMARK(BM_AnHourAtTheBoard)
    ->ArgName("rest")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
