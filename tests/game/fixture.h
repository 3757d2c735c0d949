#pragma once
// A directory of small pictures the game can run on, and a run on the
// headless host in it. Cell pictures are 19 x 17 of one colour each, so a
// cell's colour can be read back from the screen.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "game/run.h"
#include "platform/headless/headless_host.h"
#include "platform/pc.h"

namespace game_test {

// Screen colours of the fixture cell pictures, by CellColour 0..4.
inline constexpr uint8_t kCellInk[5] = {8, 40, 1, 2, 44};
inline constexpr uint8_t kLogoInk = 14;

// An ImageFile of w x h pixels, pixel (x, y) = ink(x, y).
void WriteImageFile(const std::filesystem::path& path, int w, int h,
                    const std::function<uint8_t(int x, int y)>& ink);

// A fresh directory with every picture the game reads; removed on destruction.
class FixtureDir {
 public:
  FixtureDir();
  // A copy of the files of `source` (the game's real data) instead.
  explicit FixtureDir(const std::filesystem::path& source);
  ~FixtureDir();
  FixtureDir(const FixtureDir&) = delete;
  FixtureDir& operator=(const FixtureDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A driver made of a function.
class FunctionDriver : public platform::headless::Driver {
 public:
  using Fn =
      std::function<void(platform::WaitKind, platform::Pc&, platform::headless::HeadlessHost&)>;
  explicit FunctionDriver(Fn fn) : fn_(std::move(fn)) {}
  void AtInputPoint(platform::WaitKind kind, platform::Pc& pc,
                    platform::headless::HeadlessHost& host) override {
    fn_(kind, pc, host);
  }

 private:
  Fn fn_;
};

// A run on the headless host in a fixture directory, the clock starting at
// `start_hundredths`. The mouse routine is built, as start-up leaves it.
struct GameRig {
  explicit GameRig(uint32_t start_hundredths = 12 * 3600 * 100);
  // On a copy of the real data files.
  GameRig(uint32_t start_hundredths, const std::filesystem::path& data);

  FixtureDir dir;
  platform::headless::HeadlessHost host;
  platform::Pc pc;
  std::unique_ptr<game::Run> run_ptr;
  game::Run& run;

  uint64_t ticks() { return host.TimerCount() / 65536; }
};

}  // namespace game_test
