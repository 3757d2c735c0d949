/*
 * Draws the PC's screen, the mouse pointer and the console text into windows held in memory, then
 * checks both the pixels and the rectangles that Present reports as updated. Full drawings are
 * compared with golden pictures; partial ones with what a new presenter draws from nothing. A
 * presenter remembers its layout and the last pointer place between calls, so the order of frames
 * matters within a test. The usual path is to change the screen, take its changes once, and pass
 * them to Present with the pointer, the text and the window.
 */
#include "hosts/common/presenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "pc/pointer.h"
#include "tests/support/golden.h"
#include "tests/support/indexed_png.h"

namespace hosts {
namespace {

// Colours that are the palette index itself, so a window picture reads back
// as indices and is kept as a palette PNG.
std::array<uint32_t, 256> IndexColours() {
  std::array<uint32_t, 256> colours{};
  // Entry 15 becomes the colour 15, so a pixel's low byte is its palette index.
  std::iota(colours.begin(), colours.end(), 0u);
  return colours;
}

// 32-bit pixels of a window's size.
struct Window {
  // The size of pixels is computed from the members w and h, so these must stay declared before
  // it. The filler 0xEE marks what no drawing has touched; a picture compared through Indices
  // would show it as index 238.
  Window(int width, int height) : w(width), h(height), pixels(static_cast<size_t>(w * h), 0xEEu) {}
  // The target only points into pixels, so the window must outlive it. Rows follow each other
  // without padding, hence a pitch of w.
  PixelTarget target() { return {.pixels = pixels.data(), .pitch_px = w, .w = w, .h = h}; }
  // Each pixel is cut to its low byte. The bars' 0xFF000000 becomes index 0 this way, so a test
  // that must tell a bar from black in the picture looks at pixels itself.
  std::vector<uint8_t> Indices() const { return {pixels.begin(), pixels.end()}; }
  int w, h;
  std::vector<uint32_t> pixels;
};

pc::Screen::Pixels FirstBoard() {
  test_support::IndexedPng png = test_support::ReadIndexedPng(
      std::filesystem::path(KWAD_REPLAY_GOLDEN_DIR) / "first_board.png");
  pc::Screen::Pixels pixels{};
  EXPECT_EQ(png.indices.size(), pixels.size());
  // The size check above does not end the function, so the smaller of the two sizes keeps the copy
  // inside both buffers.
  std::copy_n(png.indices.begin(), std::min(png.indices.size(), pixels.size()), pixels.begin());
  return pixels;
}

// Marks the full screen as changed, for a drawing that must not depend on what was drawn before.
pc::ScreenChanges All() {
  pc::ScreenChanges changes;
  changes.MarkAll();
  return changes;
}

const TextConsole kNoText;

TEST(Presenter, FirstBoardAtEachWindowSize) {
  const pc::Screen::Pixels board = FirstBoard();
  for (auto [w, h] : {std::pair{640, 480}, {960, 720}, {1280, 960}, {1920, 1080}}) {
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(name);
    Window window(w, h);
    Presenter presenter(IndexColours());
    auto updated = presenter.Present(board, All(), {true, 152, 97}, kNoText, window.target());
    // The report covers the window and not just the picture: at 1920 x 1080 the picture is 1440
    // wide, yet the bars count as updated too.
    EXPECT_EQ(updated, (std::vector<Rect>{{0, 0, w, h}}));
    EXPECT_TRUE(test_support::PictureMatchesGolden(
        window.Indices(), w, h,
        std::filesystem::path(KWAD_GOLDEN_DIR) / ("first_board_" + name + ".png")));
  }
}

// A target the page stretches to 4:3 (the browser's 320 x 200 canvas) gets the
// screen pixel for pixel, and the same presenter lays a window out afresh.
TEST(Presenter, FilledTargetIsTheScreenPixelForPixel) {
  const pc::Screen::Pixels board = FirstBoard();
  // The expected picture is made without the presenter, by laying the pointer over a copy of the
  // board at the same place.
  pc::Screen::Pixels expected = board;
  pc::OverlayPointer(expected, 152, 97);
  Window canvas(pc::kScreenWidth, pc::kScreenHeight);
  PixelTarget target = canvas.target();
  target.fill = true;
  Presenter presenter(IndexColours());
  EXPECT_EQ(presenter.Present(board, All(), {true, 152, 97}, kNoText, target),
            (std::vector<Rect>{{0, 0, pc::kScreenWidth, pc::kScreenHeight}}));
  EXPECT_EQ(canvas.Indices(), std::vector<uint8_t>(expected.begin(), expected.end()));

  target.fill = false;
  // No change is marked and the size is the same; only fill differs. The new layout therefore has
  // to come from that flag. At 4:3 a height of 200 takes about 267 columns, so the picture no
  // longer spans the canvas.
  presenter.Present(board, {}, {true, 152, 97}, kNoText, target);
  EXPECT_EQ(presenter.scaler().destination(), DestinationRect(pc::kScreenWidth, pc::kScreenHeight));
}

// Whatever happened in between, the window shows what a fresh one shows.
::testing::AssertionResult SameAsFresh(const pc::Screen& screen, const PointerView& pointer,
                                       const TextConsole& console, Window& window) {
  Window fresh(window.w, window.h);
  // The pointer and text go through the same drawing code as in the window under test. This
  // catches stale or missed pixels, while the golden pictures check the drawing itself.
  Presenter(IndexColours()).Present(screen.pixels(), All(), pointer, console, fresh.target());
  if (fresh.pixels == window.pixels) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the window differs from a fresh drawing";
}

TEST(Presenter, UpdatesOnlyWhatChangedAndStaysRight) {
  pc::Screen screen;
  screen.WritablePixels() = FirstBoard();
  Window window(1280, 960);
  Presenter presenter(IndexColours());
  PointerView pointer{true, 100, 100};
  // The first frame uses up the changes made so far, so that the first step below really starts
  // with nothing to update.
  presenter.Present(screen.pixels(), screen.TakeChanges(), pointer, kNoText, window.target());

  struct Step {
    const char* what;
    std::function<void()> act;
    size_t rectangles;  // how many the frame updates
  };
  const std::array<uint8_t, 4 + 4> block{16, 0, 1, 0, 1, 2, 3, 4};  // 2 x 1
  // The steps build on each other and must keep their order. A run of changed rows makes one
  // rectangle, and a shown pointer adds one when the screen changes. Two dots in row 60 give 1 +
  // 1; dots in rows 5 and 150 with a far move give 2 + 2, for the pointer's old and new places.
  // With the pointer hidden, a dot gives just 1.
  Step steps[] = {
      {"nothing", [] {}, 0},
      {"the pointer moves a little", [&] { pointer.x_px += 7, pointer.y_px += 3; }, 1},
      {"the pointer moves far", [&] { pointer.x_px += 30, pointer.y_px -= 20; }, 2},
      {"it moves partly off the right edge",
       [&] {
         pointer = {true, 312, 195};
       },
       2},
      {"it is hidden", [&] { pointer.shown = false; }, 1},
      {"a pixel under the hidden pointer", [&] { screen.Plot(313, 196, 9); }, 1},
      {"it shows again", [&] { pointer.shown = true; }, 1},
      {"a cell is drawn far away", [&] { screen.Copy(20, 30, block, pc::CopyAction::kCopy); }, 2},
      {"a box under the pointer",
       [&] { screen.Line(300, 190, 319, 199, 4, pc::LineKind::kFilledBox); }, 2},
      {"two places far apart in one row", [&] { screen.Plot(2, 60, 1), screen.Plot(310, 60, 2); },
       2},
      {"two places in different rows, and a move",
       [&] {
         screen.Plot(5, 5, 1), screen.Plot(6, 150, 2), pointer = {true, 0, 0};
       },
       4},
      {"the whole screen", [&] { screen.Clear(); }, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    auto updated =
        presenter.Present(screen.pixels(), screen.TakeChanges(), pointer, kNoText, window.target());
    size_t nonempty = 0;
    // Empty rectangles may be in the list and count for nothing; the condition adds 0 or 1.
    for (const Rect& r : updated) nonempty += r.w > 0 && r.h > 0;
    EXPECT_EQ(nonempty, step.rectangles);
    EXPECT_TRUE(SameAsFresh(screen, pointer, kNoText, window));
  }
}

TEST(Presenter, APointerMoveCostsLittle) {
  pc::Screen screen;
  Window window(1280, 960);
  Presenter presenter(IndexColours());
  presenter.Present(screen.pixels(), screen.TakeChanges(), {true, 50, 50}, kNoText,
                    window.target());
  // A step of a few pixels: one rectangle over both places, 18 x 16 of the
  // screen's pixels at 4 x 4.8 a pixel.
  auto updated = presenter.Present(screen.pixels(), screen.TakeChanges(), {true, 52, 50}, kNoText,
                                   window.target());
  ASSERT_EQ(updated.size(), 1u);
  // At most 72 x 80 = 5760 window pixels, out of 1,228,800 in the window. The 5 is 4.8 rounded up,
  // since a screen row covers 4 or 5 window rows.
  EXPECT_LE(updated[0].w * updated[0].h, 18 * 4 * 16 * 5);
  // A jump: the two places each, since one over both would be bigger.
  updated = presenter.Present(screen.pixels(), screen.TakeChanges(), {true, 152, 150}, kNoText,
                              window.target());
  ASSERT_EQ(updated.size(), 2u);
  for (const Rect& r : updated) EXPECT_LE(r.w * r.h, 16 * 4 * 17 * 5);
}

TEST(Presenter, ANewSizeOrTextDrawsEverything) {
  pc::Screen screen;
  screen.WritablePixels() = FirstBoard();
  Window small(640, 480);
  Presenter presenter(IndexColours());
  presenter.Present(screen.pixels(), screen.TakeChanges(), {}, kNoText, small.target());
  // A wider window: black bars beside the picture.
  Window wide(1000, 480);
  // The changes are empty, so only the new size can make this frame a full one.
  auto updated = presenter.Present(screen.pixels(), {}, {}, kNoText, wide.target());
  EXPECT_EQ(updated, (std::vector<Rect>{{0, 0, 1000, 480}}));
  // The bar has its top byte set, while the palette's colour 0 is plain 0 here. That tells a bar
  // from a black pixel of the picture.
  EXPECT_EQ(wide.pixels.front(), 0xFF000000u);  // the bar on the left
  EXPECT_EQ(wide.pixels.back(), 0xFF000000u);   // and on the right
  EXPECT_TRUE(SameAsFresh(screen, {}, kNoText, wide));

  TextConsole console;
  console.Write("Illegal function call");
  // The window keeps its size and the screen has no changes, so the presenter is told outright to
  // draw everything with the new text.
  presenter.Invalidate();
  presenter.Present(screen.pixels(), {}, {}, console, wide.target());
  EXPECT_TRUE(SameAsFresh(screen, {}, console, wide));
  // The text stays over what is drawn next.
  screen.Line(0, 0, 319, 10, 15, pc::LineKind::kFilledBox);
  // The box covers rows 0 to 10 and so lies under the whole first text row. No Invalidate this
  // time: a partial update must put the text back by itself.
  presenter.Present(screen.pixels(), screen.TakeChanges(), {true, 3, 3}, console, wide.target());
  EXPECT_TRUE(SameAsFresh(screen, {true, 3, 3}, console, wide));
}

// Whichever side of the window changes, or both, the next frame lays it out
// afresh and draws all of it, though the screen did not change.
TEST(Presenter, EveryNewSizeDrawsEverything) {
  const struct {
    const char* what;
    int w, h;
  } cases[] = {
      {"wider", 1000, 480},   {"taller", 640, 700},     {"shorter", 640, 400},
      {"narrower", 600, 480}, {"both sides", 960, 720},
  };
  pc::Screen screen;
  screen.WritablePixels() = FirstBoard();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new presenter for each case, so that the change always starts from 640 x 480 and not from
    // the size before it in the table.
    Presenter presenter(IndexColours());
    Window first(640, 480);
    presenter.Present(screen.pixels(), All(), {true, 40, 40}, kNoText, first.target());
    Window resized(c.w, c.h);
    auto updated =
        presenter.Present(screen.pixels(), {}, {true, 40, 40}, kNoText, resized.target());
    EXPECT_EQ(updated, (std::vector<Rect>{{0, 0, c.w, c.h}}));
    EXPECT_EQ(presenter.scaler().destination(), DestinationRect(c.w, c.h));
    EXPECT_TRUE(SameAsFresh(screen, {true, 40, 40}, kNoText, resized));
  }
}

// Mark takes a row and its first and last column, both included. Rows 3 and 4 touch, so they join
// into one band from the leftmost to the rightmost mark: columns 5 to 12, 8 wide and 2 high. Row 9
// stands apart and gets its own, 319 - 300 + 1 = 20 wide.
TEST(ChangedBands, RunsOfWrittenRows) {
  pc::ScreenChanges changes;
  changes.Mark(3, 10, 12);
  changes.Mark(4, 5, 6);
  changes.Mark(9, 300, 319);
  EXPECT_EQ(ChangedBands(changes), (std::vector<ScreenRect>{{5, 3, 8, 2}, {300, 9, 20, 1}}));
  EXPECT_TRUE(ChangedBands({}).empty());
  EXPECT_EQ(ChangedBands(All()), (std::vector<ScreenRect>{{0, 0, 320, 200}}));
}

}  // namespace
}  // namespace hosts
