#pragma once
// A run of the game on the headless host, in a directory of its own: either
// small fixture pictures or a copy of the real data. The cell pictures of
// the fixture are 19 x 17 of one colour each, so a cell's colour can be read
// back from the screen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "game/run.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "tests/support/temp_dir.h"

namespace test_support {

// Screen colours of the fixture cell pictures, by CellColour 0..4.
inline constexpr uint8_t kCellInk[5] = {8, 40, 1, 2, 44};
inline constexpr uint8_t kLogoInk = 14;

// Writes every picture the game reads into `dir`.
void WriteFixturePictures(const std::filesystem::path& dir);

// A driver made of a function.
class FunctionDriver : public hosts::headless::Driver {
 public:
  using Fn = std::function<void(pc::WaitKind, pc::Pc&, hosts::headless::HeadlessHost&)>;
  explicit FunctionDriver(Fn fn) : fn_(std::move(fn)) {}
  void AtInputPoint(pc::WaitKind kind, pc::Pc& pc, hosts::headless::HeadlessHost& host) override {
    fn_(kind, pc, host);
  }

 private:
  Fn fn_;
};

// A run on the headless host, the clock starting at `start_hundredths`. The
// mouse routine is built, as start-up leaves it.
struct GameRig {
  // On the fixture pictures.
  explicit GameRig(uint32_t start_hundredths = 12 * 3600 * 100);
  // On a copy of the real data files.
  GameRig(uint32_t start_hundredths, const std::filesystem::path& data);

  TempDir dir;
  hosts::headless::HeadlessHost host;
  pc::Pc pc;
  std::unique_ptr<game::Run> run_ptr;
  game::Run& run;

  uint64_t ticks() { return host.TimerCount() / 65536; }
};

}  // namespace test_support
