/*
 * Paints what the player sees and records what can be clicked, all from the state in Run. DrawBars
 * and RegisterCell add to run.region_table, while DrawCell and HighlightCell only paint, so a cell
 * can change its looks without gaining a second region. NewGame and Redraw set the table's count
 * to 0 before DrawBars; without that, old regions would stay in it.
 */
#include "game/screens.h"

#include <cassert>

#include "board/cell_key.h"
#include "board/colour.h"
#include "game/cell_geometry.h"
#include "gfx/image_file.h"
#include "gfx/regions.h"
#include "pc/number_text.h"

namespace game {
namespace {

constexpr int16_t kBarStyle = 1;  // a fill colour: blue

struct ButtonPlace {
  std::string_view label;
  int16_t x, y, w, h;
};

// The top buttons abut: MIXUP starts at 205 + 40 = 245 and QUIT at 245 + 40 = 285.
constexpr ButtonPlace kQuit{"QUIT", 285, 2, 40, 8};
constexpr ButtonPlace kNew{"NEW", 205, 2, 40, 8};
constexpr ButtonPlace kGover{"GOVER", 285, 192, 40, 8};
constexpr ButtonPlace kMixup{"MIXUP", 245, 2, 40, 8};

void DrawCommandButton(Run& run, const ButtonPlace& place) {
  gfx::DrawButton(CanvasOf(run), run.region_table, place.x, place.y, place.w, place.h, place.label,
                  kBarStyle, kLabelColour, 0, kRegisterRegion);
}

}  // namespace

std::string TitleBarText(double high_score) {
  return std::string(kTitleText) + pc::NumberText(high_score);
}

std::string StatusBarText(double score, double last_gain, int16_t last_group_size) {
  return "score:" + pc::NumberText(score) + "   +" + pc::NumberText(last_gain) +
         "        Blocks:" + pc::NumberText(static_cast<int>(last_group_size));
}

std::string_view CellPicture(board::CellColour colour) {
  // The colour is the index, so 3 gives GREEN.img; the names must stay in the order of the colour
  // values.
  static constexpr std::string_view kPictures[] = {"BLANK.img", "RED.img", "BLUE.img", "GREEN.img",
                                                   "YELLOW.img"};
  assert(colour >= 0 && colour <= 4);
  return kPictures[colour];
}

gfx::Canvas CanvasOf(Run& run) {
  return gfx::Canvas{run.pc.screen, run.font_table};
}

void DrawBars(Run& run) {
  const gfx::Canvas canvas = CanvasOf(run);
  // The title bar spans the places of the top buttons, so it is painted before them. This also
  // covers a spent MIXUP, whose button is then skipped.
  gfx::DrawButton(canvas, run.region_table, 0, 2, 295, 8, TitleBarText(run.high_score), kBarStyle,
                  kLabelColour, 0, kDrawOnly);
  gfx::DrawButton(canvas, run.region_table, 0, 192, 319, 8,
                  StatusBarText(run.score, run.last_gain, run.last_group_size), kBarStyle,
                  kLabelColour, 0, kDrawOnly);
  // StateDigest reads the regions by index, so swapping these calls changes a run's marks.
  DrawCommandButton(run, kQuit);
  DrawCommandButton(run, kNew);
  DrawCommandButton(run, kGover);
  if (run.mixup_available != 0) DrawCommandButton(run, kMixup);
}

// Redraw calls this for occupied cells only, so its empty cells take no click.
void RegisterCell(Run& run, int column, int row) {
  gfx::DrawButton(CanvasOf(run), run.region_table, static_cast<int16_t>(CellLeft(column)),
                  static_cast<int16_t>(CellTop(row)), kCellRegionWidth, kCellRegionHeight,
                  board::MakeCellKey(column, row), gfx::kStyleRegionOnly, kLabelColour, 0,
                  kRegisterRegion);
}

void DrawCell(Run& run, int column, int row) {
  gfx::DrawImageFile(run.pc, CellPicture(run.board(column, row)),
                     static_cast<int16_t>(CellLeft(column)), static_cast<int16_t>(CellTop(row)),
                     kCellPictureSize, 0);
}

void HighlightCell(Run& run, int column, int row) {
  gfx::DrawButton(CanvasOf(run), run.region_table, static_cast<int16_t>(CellLeft(column)),
                  static_cast<int16_t>(CellTop(row)), kCellOutlineWidth, kCellOutlineHeight, "",
                  gfx::kStyleOutline, kLabelColour, 0, kDrawOnly);
}

board::CellColour RollColour(pc::Pc& pc) {
  pc.random.Reseed(pc.TimeOfDay());
  return board::RollColour(pc.random.NextRandom());
}

}  // namespace game
