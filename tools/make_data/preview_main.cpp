// kwad-data-preview DATA_DIR PNG_DIR [SCALE]: renders the data files the way
// the game puts them on its 320 x 200 screen, so they can be looked at:
//   logo.png         the logo at (70, 40) with the credit line below it
//   board.png        a full board of random blocks, one group outline, the bars
//   window_WxH.png   framed windows assembled from the eight frame pieces
//   pictures.png     every picture on its own

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/headless/png_writer.h"
#include "tools/make_data/file_io.h"
#include "tools/make_data/font_source.h"
#include "tools/make_data/image_file_codec.h"

namespace make_data {
namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 200;

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height), pixels_(width * height, 0) {}

  void Plot(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[y * width_ + x] = colour;
  }
  void Fill(int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Plot(x, y, colour);
  }
  void Outline(int x0, int y0, int x1, int y1, uint8_t colour) {
    for (int x = x0; x <= x1; ++x) Plot(x, y0, colour), Plot(x, y1, colour);
    for (int y = y0; y <= y1; ++y) Plot(x0, y, colour), Plot(x1, y, colour);
  }
  void Blit(const Picture& picture, int x, int y) {
    for (int row = 0; row < picture.height; ++row)
      for (int column = 0; column < picture.width; ++column)
        Plot(x + column, y + row, picture.At(column, row));
  }
  // The rectangle (x0, y0)-(x1, y1), corners included, as a picture.
  Picture Grab(int x0, int y0, int x1, int y1) const {
    Picture piece{x1 - x0 + 1, y1 - y0 + 1, {}};
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) piece.pixels.push_back(pixels_[y * width_ + x]);
    return piece;
  }
  void Text(const std::vector<uint8_t>& font, std::string_view text, int x, int y, uint8_t colour) {
    if (font.size() != static_cast<size_t>(kFontFileBytes)) return;
    for (unsigned char c : text) {
      for (int r = 0; r < kGlyphHeight; ++r)
        for (int col = 0; col < kGlyphWidth; ++col)
          if (font[c * kGlyphBytes + r * kGlyphWidth + col] != 0) Plot(x + col, y + r, colour);
      x += kGlyphWidth;
    }
  }
  bool Save(const std::filesystem::path& path, int scale) const {
    std::string error;
    if (!platform::headless::WriteIndexedPng(pixels_, width_, height_, path, &error, scale)) {
      std::fprintf(stderr, "kwad-data-preview: %s\n", error.c_str());
      return false;
    }
    return true;
  }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

std::optional<Picture> LoadPicture(const std::filesystem::path& dir, std::string_view name) {
  std::string error;
  const auto bytes = ReadWholeFile(dir / name, &error);
  if (!bytes) {
    std::fprintf(stderr, "kwad-data-preview: %s\n", error.c_str());
    return std::nullopt;
  }
  DecodeResult decoded = DecodeImageFile(*bytes);
  if (!decoded.ok) {
    std::fprintf(stderr, "kwad-data-preview: %s: %s\n", std::string(name).c_str(),
                 decoded.error.c_str());
    return std::nullopt;
  }
  return decoded.picture;
}

struct FramePieces {
  Picture top_left, top, top_right, left, right, bottom_left, bottom, bottom_right;
};

// Cut as the game cuts them at start-up: the picture drawn at (0, 0).
FramePieces CutFrame(const Picture& window) {
  Canvas screen(kScreenWidth, kScreenHeight);
  screen.Blit(window, 0, 0);
  return {screen.Grab(0, 0, 8, 15),  screen.Grab(9, 0, 9, 15),    screen.Grab(30, 0, 38, 15),
          screen.Grab(0, 16, 8, 16), screen.Grab(30, 16, 38, 16), screen.Grab(0, 25, 8, 40),
          screen.Grab(9, 25, 9, 40), screen.Grab(30, 25, 38, 40)};
}

void DrawFrame(Canvas& screen, const FramePieces& pieces, const std::vector<uint8_t>& font, int x,
               int y, int w, int h, std::string_view title) {
  screen.Blit(pieces.top_left, x, y);
  screen.Blit(pieces.top_right, x + w + 1, y);
  screen.Blit(pieces.bottom_left, x, y + h + 1);
  screen.Blit(pieces.bottom_right, x + w + 1, y + h + 1);
  for (int i = 1; i <= w - 8; ++i) {
    screen.Blit(pieces.top, x + 8 + i, y);
    screen.Blit(pieces.bottom, x + 8 + i, y + h + 1);
  }
  for (int j = 1; j <= h - 15; ++j) {
    screen.Blit(pieces.left, x, y + 15 + j);
    screen.Blit(pieces.right, x + w + 1, y + 15 + j);
  }
  screen.Text(font, title, x + 2, y + 2, 120);
  screen.Fill(x + 6, y + 13, x + w + 3, y + h + 8, 0);
  screen.Text(font, title, x + 3, y + 1, 15);
}

int Run(const std::filesystem::path& data_dir, const std::filesystem::path& png_dir, int scale) {
  const char* names[] = {"BLANK.img",  "RED.img",    "BLUE.img",   "GREEN.img",
                         "YELLOW.img", "window.img", "CURSOR.img", "zuzulogo.img"};
  std::vector<Picture> pictures;
  for (const char* name : names) {
    auto picture = LoadPicture(data_dir, name);
    if (!picture) return 1;
    pictures.push_back(*picture);
  }
  const Picture& window = pictures[5];
  const Picture& cursor = pictures[6];
  const Picture& logo = pictures[7];
  std::string error;
  std::vector<uint8_t> font =
      ReadWholeFile(data_dir / "system1.fnt", &error).value_or(std::vector<uint8_t>{});
  font.resize(kFontFileBytes, 0);
  bool ok = true;

  {  // The logo screen; the credit line's box is marked in dark grey.
    Canvas screen(kScreenWidth, kScreenHeight);
    screen.Blit(logo, 70, 40);
    screen.Outline(70, 40, 70 + 179, 40 + 83, 19);
    screen.Outline(94, 129, 95 + 32 * 5, 137, 19);
    screen.Text(font, "click groups of 2 or more blocks", 95, 130, 15);
    ok &= screen.Save(png_dir / "logo.png", scale);
  }
  {  // A board in play.
    Canvas screen(kScreenWidth, kScreenHeight);
    std::mt19937 random(1991);
    int board[17][11] = {};
    for (int c = 1; c <= 16; ++c)
      for (int r = 1; r <= 10; ++r) {
        const int k = static_cast<int>(random() % 6);  // red and yellow half as often
        board[c][r] = k == 0 ? 1 : k <= 2 ? 2 : k <= 4 ? 3 : 4;
        if (c <= 2 && r <= 4) board[c][r] = 0;  // a few cells already cleared
        screen.Blit(pictures[board[c][r]], 20 * (c - 1) + 1, 18 * (r - 1) + 12);
      }
    // The group under (8, 6) outlined as the game marks a clicked group.
    std::vector<std::pair<int, int>> group = {{8, 6}};
    bool seen[17][11] = {};
    seen[8][6] = true;
    for (size_t i = 0; i < group.size(); ++i) {
      const auto [c, r] = group[i];
      const int x = 20 * (c - 1) + 1, y = 18 * (r - 1) + 12;
      screen.Outline(x, y, x + 18, y + 16, 15);
      const std::pair<int, int> next[] = {{c, r - 1}, {c, r + 1}, {c + 1, r}, {c - 1, r}};
      for (const auto& [nc, nr] : next) {
        if (nc < 1 || nc > 16 || nr < 1 || nr > 10 || seen[nc][nr]) continue;
        if (board[nc][nr] != board[c][r]) continue;
        seen[nc][nr] = true;
        group.push_back({nc, nr});
      }
    }
    screen.Fill(0, 2, 295, 10, 1);
    screen.Outline(0, 2, 295, 10, 0);
    screen.Text(font, "Rolo Plumo v1.0     highscore: 12500", 3, 2, 15);
    screen.Fill(0, 192, 319, 200, 1);
    screen.Outline(0, 192, 319, 200, 0);
    screen.Text(font, "score: 1000   + 1000        Blocks: 2", 3, 192, 15);
    const struct {
      int x, y;
      const char* label;
    } buttons[] = {{285, 2, "QUIT"}, {205, 2, "NEW"}, {285, 192, "GOVER"}, {245, 2, "MIXUP"}};
    for (const auto& button : buttons) {
      screen.Fill(button.x, button.y, button.x + 40, button.y + 8, 1);
      screen.Outline(button.x, button.y, button.x + 40, button.y + 8, 0);
      screen.Text(font, button.label, button.x + 3, button.y, 15);
    }
    ok &= screen.Save(png_dir / "board.png", scale);
  }
  const FramePieces pieces = CutFrame(window);
  const struct { int w, h; } sizes[] = {{8, 15}, {29, 24}, {100, 60}, {200, 120}};
  for (const auto& size : sizes) {
    Canvas screen(size.w + 30, size.h + 37);
    screen.Fill(0, 0, size.w + 29, size.h + 36, 7);
    DrawFrame(screen, pieces, font, 10, 10, size.w, size.h, "Window");
    const std::string name =
        "window_" + std::to_string(size.w) + "x" + std::to_string(size.h) + ".png";
    ok &= screen.Save(png_dir / name, scale);
  }
  {  // Every picture alone, on a grey sheet.
    Canvas sheet(240, 140);
    sheet.Fill(0, 0, 239, 139, 7);
    int x = 4;
    for (int i = 0; i < 5; ++i, x += 23) sheet.Blit(pictures[i], x, 4);
    sheet.Blit(cursor, x, 4);
    sheet.Blit(window, 140, 4);
    sheet.Blit(logo, 4, 50);
    ok &= sheet.Save(png_dir / "pictures.png", scale);
  }
  return ok ? 0 : 1;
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
  std::error_code code;
  std::filesystem::create_directories(argv[2], code);
  return make_data::Run(argv[1], argv[2], scale);
}
