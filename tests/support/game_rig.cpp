/*
 * Sets up a game run in a temporary directory, with either generated pictures or given data.
 * Members are initialised in the order the struct declares them, and each needs the ones before:
 * the PC takes the host and the directory, the run takes the PC. The mouse calls come last, as
 * they need a finished run.
 */
#include "tests/support/game_rig.h"

#include "game/mouse_call.h"
#include "tests/support/image_file.h"

namespace test_support {
namespace {

void BuildMouseRoutine(game::Run& run) {
  game::CallMouse(run, game::kShowPointer, 1);
  game::CallMouse(run, game::kHidePointer);
}

}  // namespace

void WriteFixturePictures(const std::filesystem::path& dir) {
  // Patterned, so that the pieces cut from them can be told apart.
  WritePictureFile(dir / "window.img", 39, 41,
                   [](int x, int y) { return static_cast<uint8_t>(1 + x + 39 * y); });
  // Values run from 100 to 147 over the 48 pixels, so no two are alike. The window's 1599 pixels
  // exceed a byte and wrap after 255.
  WritePictureFile(dir / "CURSOR.img", 6, 8,
                   [](int x, int y) { return static_cast<uint8_t>(100 + x + 6 * y); });
  WritePictureFile(dir / "zuzulogo.img", 40, 20, [](int, int) { return kLogoInk; });
  // In CellColour order, matching kCellInk, so that a colour read from the screen leads back to
  // its cell value.
  const char* cells[5] = {"BLANK.img", "RED.img", "BLUE.img", "GREEN.img", "YELLOW.img"};
  for (int colour = 0; colour < 5; ++colour) {
    WritePictureFile(dir / cells[colour], 19, 17, [colour](int, int) { return kCellInk[colour]; });
  }
}

GameRig::GameRig(uint32_t start_hundredths)
    : host(start_hundredths),
      pc(host, dir.path()),
      run_ptr(std::make_unique<game::Run>(pc)),
      run(*run_ptr) {
  WriteFixturePictures(dir.path());
  BuildMouseRoutine(run);
}

// Writes no fixture pictures: the directory is filled from `data` instead.
GameRig::GameRig(uint32_t start_hundredths, const std::filesystem::path& data)
    : dir(data),
      host(start_hundredths),
      pc(host, dir.path()),
      run_ptr(std::make_unique<game::Run>(pc)),
      run(*run_ptr) {
  BuildMouseRoutine(run);
}

}  // namespace test_support
