/*
 * Writes the picture files that game tests run on and puts a run together on top of them. A
 * FixtureDir fills a fresh temporary directory with generated pictures or with copies of given
 * files. GameRig then builds host, PC and run in member order, because the PC needs the
 * directory's path and the run needs the PC; destruction goes the other way, so the directory is
 * removed last.
 */
#include "tests/game/fixture.h"

#include <atomic>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "game/mouse_call.h"

namespace game_test {

void WriteImageFile(const std::filesystem::path& path, int w, int h,
                    const std::function<uint8_t(int x, int y)>& ink) {
  std::vector<uint8_t> bytes;
  // The pixels plus the four bytes of the width and height words: 4 + 19 * 17 = 327 for a cell
  // picture. It is stored in 16 bits, so it must not pass 65535.
  const int n = 4 + w * h;
  // Low byte first: 327 is written as 0x47, 0x01.
  const auto word = [&](int value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
  };
  bytes.push_back(0xFD);
  word(0);
  word(0);
  word(n);
  // The width is stored in bits, eight to a pixel: 19 pixels give 152.
  word(w * 8);
  word(h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) bytes.push_back(ink(x, y));
  }
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

namespace {

std::filesystem::path FreshDirectory() {
  static std::atomic<int> serial{0};
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("kwad_game_test_" + std::to_string(getpid()) + "_" + std::to_string(serial++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace

// Works on copies, so a run or test that changes or deletes a file leaves `source` as it was.
// Subdirectories are not copied.
FixtureDir::FixtureDir(const std::filesystem::path& source) : path_(FreshDirectory()) {
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
  }
}

FixtureDir::FixtureDir() : path_(FreshDirectory()) {
  // Patterned, so that the pieces cut from them can be told apart.
  WriteImageFile(path_ / "window.img", 39, 41,
                 [](int x, int y) { return static_cast<uint8_t>(1 + x + 39 * y); });
  WriteImageFile(path_ / "CURSOR.img", 6, 8,
                 [](int x, int y) { return static_cast<uint8_t>(100 + x + 6 * y); });
  WriteImageFile(path_ / "zuzulogo.img", 40, 20, [](int, int) { return kLogoInk; });
  // In the order of kCellInk, since one index picks both the file and its ink: 0 is the blank
  // cell, 4 the yellow one.
  const char* cells[5] = {"BLANK.img", "RED.img", "BLUE.img", "GREEN.img", "YELLOW.img"};
  for (int colour = 0; colour < 5; ++colour) {
    WriteImageFile(path_ / cells[colour], 19, 17, [colour](int, int) { return kCellInk[colour]; });
  }
}

FixtureDir::~FixtureDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

GameRig::GameRig(uint32_t start_hundredths)
    : host(start_hundredths),
      pc(host, dir.path()),
      run_ptr(std::make_unique<game::Run>(pc)),
      run(*run_ptr) {
  game::CallMouse(run, game::kShowPointer, 1);
  game::CallMouse(run, game::kHidePointer);
}

GameRig::GameRig(uint32_t start_hundredths, const std::filesystem::path& data)
    : dir(data),
      host(start_hundredths),
      pc(host, dir.path()),
      run_ptr(std::make_unique<game::Run>(pc)),
      run(*run_ptr) {
  // The same two calls as in the other constructor; keep them alike, so that tests start from the
  // same mouse state on either kind of data.
  game::CallMouse(run, game::kShowPointer, 1);
  game::CallMouse(run, game::kHidePointer);
}

}  // namespace game_test
