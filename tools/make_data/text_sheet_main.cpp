// kwad-text-sheet DATA_DIR PNG_FILE: every text the game shows, drawn by the
// game itself on the headless PC in DATA_DIR, gathered on one 320 x 200
// screen and saved as a VGA monitor shows it: 1280 x 960 (4:3), each pixel
// 4 columns wide and, as 960 / 200 rows are no whole number, VGA row y on
// output rows y * 960 / 200 .. (y + 1) * 960 / 200 - 1 (4 or 5 of them,
// whole rows, so the picture stays sharp).
//
// The run is the game's own, played the way a player would: start-up (the
// credit line under the logo), the first board with its largest group
// removed (the status bar's score, gain and group size), a click on the
// button that ends the game (the "game over" banner and the score), the next
// board (the title bar's high score), then the bonus-round banner. Every
// text, position, colour and size is the game's: the tool cuts the rows that
// hold ink from those screens and keeps their x. The bars stay on their own
// rows; the credit line and the two banners are stacked evenly between them.
// Nothing is written unless the whole sheet was drawn, and DATA_DIR is only
// read.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/decisions.h"
#include "game/machine.h"
#include "game/pointer_mapping.h"
#include "game/run.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/png_encoder.h"
#include "pc/fatal_error.h"
#include "pc/hardware.h"
#include "pc/pc.h"
#include "tools/make_data/game_session.h"
#include "tools/safe_files/output_file.h"

namespace make_data {
namespace {

using pc::kScreenHeight;
using pc::kScreenWidth;
using Pixels = pc::Screen::Pixels;

constexpr int kSheetWidth = 1280;
constexpr int kSheetHeight = 960;
constexpr int kColumnsPerPixel = kSheetWidth / kScreenWidth;

// Takes the start-up screen at the logo's pause, then plays: a press on the
// largest group and its release, then, once the board is drawn again, a
// press on the button that leads to the game's end and its release.
class SheetDriver : public hosts::headless::Driver {
 public:
  explicit SheetDriver(game::Run& run) : run_(run) {}

  void AtInputPoint(pc::WaitKind kind, pc::Pc& pc,
                    hosts::headless::HeadlessHost& /*host*/) override {
    if (kind == pc::WaitKind::kPauseTick && !logo_) logo_ = pc.screen.pixels();
    if (kind != pc::WaitKind::kRetrace) return;
    switch (polls_++) {
      case 0:
        PressLargestGroup(run_);
        break;
      case 2:
        PressGameOverButton(pc);
        break;
      case 1:
      case 3:
        pc.mouse.SetButtons(0);
        break;
      default:  // a click was not taken: end the run rather than wait on
        pc.RequestClose();
        break;
    }
  }

  const std::optional<Pixels>& logo() const { return logo_; }

 private:
  // The region whose label the play loop sends to the game's end.
  void PressGameOverButton(pc::Pc& pc) {
    const gfx::RegionTable& regions = run_.region_table;
    for (int i = 1; i <= regions.Last(); ++i) {
      if (game::DispatchLabel(regions.label[i], run_.mixup_available) == game::Stage::GameOver) {
        game::PointMouseAt(pc.mouse, regions.CentreX(i), regions.CentreY(i));
        pc.mouse.SetButtons(pc::kLeftButton);
        return;
      }
    }
  }

  game::Run& run_;
  std::optional<Pixels> logo_;
  int polls_ = 0;
};

// The screens the texts are cut from.
struct Screens {
  std::optional<Pixels> logo;        // the credit line
  std::optional<Pixels> played;      // the status bar after a scoring move
  std::optional<Pixels> game_over;   // the banner and the score
  std::optional<Pixels> next_board;  // only the bars: the title's high score
  std::optional<Pixels> bonus;       // the bonus-round banner, alone
};

// Steps the run until the board after the game's end is set up. False when
// the run ended before that.
bool PlayToTheNextBoard(game::Run& run, Screens& screens) {
  game::Stage stage = game::Stage::StartUp;
  for (;;) {
    if (stage == game::Stage::Quit || run.pc.closing()) return false;
    const game::Stage next = game::Step(run, stage);
    const Pixels& shown = run.pc.screen.pixels();
    if (stage == game::Stage::Redraw) screens.played = shown;
    if (stage == game::Stage::GameOver) screens.game_over = shown;
    if (stage == game::Stage::NewGame && screens.game_over) {
      screens.next_board = shown;
      return screens.played.has_value();
    }
    stage = next;
  }
}

struct Band {
  int first = 0;  // rows, inclusive
  int last = -1;
  int height() const { return last - first + 1; }
};

bool RowHasInk(const Pixels& pixels, int y) {
  for (int x = 0; x < kScreenWidth; ++x) {
    if (pixels[static_cast<size_t>(y * kScreenWidth + x)] != 0) return true;
  }
  return false;
}

// The runs of rows that hold anything but black, top first.
std::vector<Band> InkBands(const Pixels& pixels) {
  std::vector<Band> bands;
  for (int y = 0; y < kScreenHeight; ++y) {
    if (!RowHasInk(pixels, y)) continue;
    if (!bands.empty() && bands.back().last == y - 1) {
      bands.back().last = y;
    } else {
      bands.push_back({y, y});
    }
  }
  return bands;
}

// From the first ink row to the last.
std::optional<Band> AllInk(const Pixels& pixels) {
  const std::vector<Band> bands = InkBands(pixels);
  if (bands.empty()) return std::nullopt;
  return Band{bands.front().first, bands.back().last};
}

void CopyRows(const Pixels& from, Band rows, Pixels& to, int to_first) {
  for (int y = rows.first; y <= rows.last; ++y) {
    const auto row = from.begin() + y * kScreenWidth;
    std::copy(row, row + kScreenWidth, to.begin() + (to_first + y - rows.first) * kScreenWidth);
  }
}

// The sheet at VGA size, or nullopt with `error` set.
std::optional<Pixels> ComposeSheet(const Screens& screens, std::string& error) {
  // The board after the game's end has only its bars drawn: its first and
  // last bands are the title and status bars.
  const std::vector<Band> bars = InkBands(*screens.next_board);
  if (bars.size() < 2) {
    error = "the new board's screen does not show two bars";
    return std::nullopt;
  }
  const Band title = bars.front();
  const Band status = bars.back();

  const std::vector<Band> logo_bands = InkBands(*screens.logo);
  const std::optional<Band> bonus = AllInk(*screens.bonus);
  const std::optional<Band> game_over = AllInk(*screens.game_over);
  if (logo_bands.size() < 2 || !bonus || !game_over) {
    error = "a screen shows no text where the game draws one";
    return std::nullopt;
  }
  // In the order a player meets them; the credit line is the last band of
  // the start-up screen, below the logo.
  const struct {
    const Pixels& from;
    Band rows;
  } middle[] = {{*screens.logo, logo_bands.back()},
                {*screens.bonus, *bonus},
                {*screens.game_over, *game_over}};

  Pixels sheet{};
  CopyRows(*screens.next_board, title, sheet, title.first);
  CopyRows(*screens.played, status, sheet, status.first);

  const int free_first = title.last + 1;
  int used = 0;
  for (const auto& band : middle) used += band.rows.height();
  const int gaps = static_cast<int>(std::size(middle)) + 1;
  const int gap = (status.first - free_first - used) / gaps;
  if (gap < 1) {
    error = "the texts do not fit between the bars";
    return std::nullopt;
  }
  int y = free_first + gap;
  for (const auto& band : middle) {
    CopyRows(band.from, band.rows, sheet, y);
    y += band.rows.height() + gap;
  }
  return sheet;
}

// 4 columns per pixel, and VGA row y on output rows y * 960 / 200 up to the
// next row's first.
std::vector<uint8_t> ToMonitorShape(const Pixels& sheet) {
  std::vector<uint8_t> out(static_cast<size_t>(kSheetWidth) * kSheetHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    const int first_row = y * kSheetHeight / kScreenHeight;
    const int end_row = (y + 1) * kSheetHeight / kScreenHeight;
    for (int out_y = first_row; out_y < end_row; ++out_y) {
      for (int out_x = 0; out_x < kSheetWidth; ++out_x) {
        out[static_cast<size_t>(out_y * kSheetWidth + out_x)] =
            sheet[static_cast<size_t>(y * kScreenWidth + out_x / kColumnsPerPixel)];
      }
    }
  }
  return out;
}

// Through a temporary file beside the target, so a failure leaves the old
// picture as it was. The exit status: 2 when the path is not a regular file.
int Save(const std::vector<uint8_t>& pixels, const std::filesystem::path& png_file) {
  std::vector<uint8_t> png;
  std::string error;
  if (!hosts::headless::EncodeIndexedPng(pixels, kSheetWidth, kSheetHeight, &png, &error)) {
    std::fprintf(stderr, "kwad-text-sheet: %s: %s\n", png_file.c_str(), error.c_str());
    return 1;
  }
  safe_files::FileError failure;
  if (!safe_files::WriteOutputFile(png_file, png, &failure)) {
    std::fprintf(stderr, "kwad-text-sheet: cannot write %s: %s\n", png_file.c_str(),
                 failure.reason.c_str());
    return failure.refused ? 2 : 1;
  }
  return 0;
}

int TextSheet(const std::filesystem::path& data_dir, const std::filesystem::path& png_file) {
  if (!CheckDataFiles(data_dir, "kwad-text-sheet")) return 1;
  hosts::headless::HeadlessHost host(kSessionStartHundredths);
  pc::Pc pc(host, data_dir);
  auto run = std::make_unique<game::Run>(pc);  // large tables: on the heap
  SheetDriver driver(*run);
  host.set_driver(&driver);

  Screens screens;
  try {
    if (!PlayToTheNextBoard(*run, screens) || !driver.logo()) {
      std::fprintf(stderr, "kwad-text-sheet: the run ended before the game was over\n");
      return 1;
    }
    screens.logo = driver.logo();
    // The banner is drawn over the board in play; alone, its rows are its own.
    pc.screen.Clear();
    game::Step(*run, game::Stage::BonusRound);
    screens.bonus = pc.screen.pixels();
  } catch (const pc::FatalError& error) {
    std::fprintf(stderr, "kwad-text-sheet: %s: the game stopped: %s\n", data_dir.c_str(),
                 error.what());
    return 1;
  }

  std::string error;
  const std::optional<Pixels> sheet = ComposeSheet(screens, error);
  if (!sheet) {
    std::fprintf(stderr, "kwad-text-sheet: %s: %s\n", data_dir.c_str(), error.c_str());
    return 1;
  }
  return Save(ToMonitorShape(*sheet), png_file);
}

}  // namespace
}  // namespace make_data

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kwad-text-sheet DATA_DIR PNG_FILE\n");
    return 2;
  }
  return make_data::TextSheet(argv[1], argv[2]);
}
