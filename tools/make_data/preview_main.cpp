// kwad-data-preview DATA_DIR PNG_DIR [SCALE]: runs the game's own stages and
// widgets on the headless PC in DATA_DIR and saves what its screen shows:
//   logo.png         start-up: the logo at (70, 40) and the credit line
//   board.png        the first board of a run started at midnight, its
//                    largest group outlined as a click outlines it, the bars
//   window_WxH.png   framed windows drawn with the pieces start-up cut
//   pictures.png     every picture on its own, on a grey sheet
// Each is enlarged SCALE times (3 unless told), pixel by pixel. Nothing is
// written unless every screen could be drawn, and DATA_DIR is only read.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/machine.h"
#include "game/run.h"
#include "gfx/frame.h"
#include "gfx/image_file.h"
#include "gfx/regions.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_encoder.h"
#include "pc/fatal_error.h"
#include "pc/hardware.h"
#include "pc/pc.h"
#include "pc/pointer.h"
#include "tools/make_data/game_session.h"
#include "tools/safe_files/output_file.h"

namespace make_data {
namespace {

using pc::Screen;

// Behind the windows and the pictures, so that black edges show.
constexpr int kSheetColour = 7;

// The picture sheet's buffer is the largest DrawImageFile takes, so every
// picture a file can hold is drawn.
constexpr int16_t kSheetPictureSize = 32767;

// One saved screen: the top-left width x height pixels of the display.
struct Shot {
  std::string name;
  Screen::Pixels display;
  int width = pc::kScreenWidth;
  int height = pc::kScreenHeight;
};

// Watches the start-up pause for the logo, then clicks the block of the
// largest group at the first poll of the board and lets go at the next.
class PreviewDriver : public hosts::headless::Driver {
 public:
  explicit PreviewDriver(game::Run& run) : run_(run) {}

  void AtInputPoint(pc::WaitKind kind, pc::Pc& pc,
                    hosts::headless::HeadlessHost& /*host*/) override {
    if (kind == pc::WaitKind::kPauseTick && !logo_) {
      logo_ = pc::ComposeDisplay(pc.screen, pc.mouse);
    }
    if (kind != pc::WaitKind::kRetrace) return;
    switch (polls_++) {
      case 0:
        PressLargestGroup(run_);
        break;
      case 1:
        pc.mouse.SetButtons(0);
        break;
      default:  // the click was not taken: end the run rather than wait on
        pc.RequestClose();
        break;
    }
  }

  const std::optional<Screen::Pixels>& logo() const { return logo_; }

 private:
  game::Run& run_;
  std::optional<Screen::Pixels> logo_;
  int polls_ = 0;
};

// Steps the run from start-up until the clicked group stands outlined, the
// moment before it is removed. False when the run ended before that.
bool PlayToOutlinedGroup(game::Run& run) {
  game::Stage stage = game::Stage::StartUp;
  while (stage != game::Stage::RemoveGroup) {
    if (stage == game::Stage::Quit || run.pc.closing()) return false;
    stage = game::Step(run, stage);
  }
  return true;
}

void ClearToSheet(pc::Pc& pc) {
  pc.screen.Line(0, 0, pc::kScreenWidth - 1, pc::kScreenHeight - 1, kSheetColour,
                 pc::LineKind::kFilledBox);
}

Shot TakeShot(std::string name, pc::Pc& pc, int width, int height) {
  return {std::move(name), pc::ComposeDisplay(pc.screen, pc.mouse), width, height};
}

// A window of client size w x h at (10, 10), with a margin of 10 around it.
Shot WindowShot(game::Run& run, int w, int h) {
  ClearToSheet(run.pc);
  gfx::DrawFrame(gfx::Canvas{run.pc.screen, run.font_table}, run.frame_sprites, 10, 10,
                 static_cast<int16_t>(w), static_cast<int16_t>(h), "Window", 1);
  return TakeShot("window_" + std::to_string(w) + "x" + std::to_string(h) + ".png", run.pc, w + 30,
                  h + 37);
}

Shot PictureSheetShot(pc::Pc& pc) {
  ClearToSheet(pc);
  const struct {
    std::string_view name;
    int16_t x, y;
  } places[] = {{"BLANK.img", 4, 4},    {"RED.img", 27, 4},     {"BLUE.img", 50, 4},
                {"GREEN.img", 73, 4},   {"YELLOW.img", 96, 4},  {"CURSOR.img", 119, 4},
                {"window.img", 140, 4}, {"zuzulogo.img", 4, 50}};
  for (const auto& place : places) {
    gfx::DrawImageFile(pc, place.name, place.x, place.y, kSheetPictureSize, 0);
  }
  return TakeShot("pictures.png", pc, 240, 140);
}

// The exit status of saving one shot: 2 when its path is not a regular file.
int Save(const Shot& shot, const std::filesystem::path& png_dir, int scale) {
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(shot.width) * shot.height);
  for (int y = 0; y < shot.height; ++y) {
    const auto row = shot.display.begin() + y * pc::kScreenWidth;
    pixels.insert(pixels.end(), row, row + shot.width);
  }
  const std::filesystem::path path = png_dir / shot.name;
  std::vector<uint8_t> png;
  std::string error;
  if (!hosts::headless::EncodeIndexedPng(pixels, shot.width, shot.height, &png, &error, scale)) {
    std::fprintf(stderr, "kwad-data-preview: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  safe_files::FileError failure;
  if (!safe_files::WriteOutputFile(path, png, &failure)) {
    std::fprintf(stderr, "kwad-data-preview: cannot write %s: %s\n", path.c_str(),
                 failure.reason.c_str());
    return failure.refused ? 2 : 1;
  }
  return 0;
}

int Preview(const std::filesystem::path& data_dir, const std::filesystem::path& png_dir,
            int scale) {
  if (!CheckDataFiles(data_dir, "kwad-data-preview")) return 1;
  hosts::headless::HeadlessHost host(kSessionStartHundredths);
  pc::Pc pc(host, data_dir);
  auto run = std::make_unique<game::Run>(pc);  // large tables: on the heap
  PreviewDriver driver(*run);
  host.set_driver(&driver);

  std::vector<Shot> shots;
  try {
    if (!PlayToOutlinedGroup(*run) || !driver.logo()) {
      std::fprintf(stderr, "kwad-data-preview: the run ended before a group was outlined\n");
      return 1;
    }
    shots.push_back({"logo.png", *driver.logo()});
    shots.push_back(TakeShot("board.png", pc, pc::kScreenWidth, pc::kScreenHeight));
    const struct { int w, h; } sizes[] = {{8, 15}, {29, 24}, {100, 60}, {200, 120}};
    for (const auto& size : sizes) shots.push_back(WindowShot(*run, size.w, size.h));
    shots.push_back(PictureSheetShot(pc));
  } catch (const pc::FatalError& error) {
    std::fprintf(stderr, "kwad-data-preview: %s: the game stopped: %s\n", data_dir.c_str(),
                 error.what());
    return 1;
  }

  std::error_code code;
  std::filesystem::create_directories(png_dir, code);
  int status = 0;
  for (const Shot& shot : shots) status = std::max(status, Save(shot, png_dir, scale));
  return status;
}

}  // namespace
}  // namespace make_data

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: kwad-data-preview DATA_DIR PNG_DIR [SCALE]\n");
    return 2;
  }
  const int scale = argc == 4 ? std::atoi(argv[3]) : 3;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "kwad-data-preview: SCALE must be 1..8\n");
    return 2;
  }
  return make_data::Preview(argv[1], argv[2], scale);
}
