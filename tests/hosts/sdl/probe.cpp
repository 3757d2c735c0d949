// kwad-sdl-probe: what the window tests need to look at and poke.
//
//   screen SHOT.ppm X Y W H OUT.ppm   the 320 x 200 screen read back from a
//                                     screenshot of the window at X,Y (W x H)
//   grid SCREEN.ppm                   the board's cells as letters (R B G Y,
//                                     . for empty), one row a line
//   pair SCREEN.ppm                   "c r c2 r2": two neighbouring cells of
//                                     one colour, the topmost such pair
//   at X Y W H sx sy                  the root position showing screen
//                                     pixel (sx, sy): the first of its span
//   same SCREEN1 SCREEN2 x1 y1 x2 y2 [LEVELS]
//                                     exit 0 when the rectangle is unchanged
//                                     (each sample within LEVELS, 0 unless given)
//   white SCREEN x1 y1 x2 y2          exit 0 when the rectangle has white
//   arrow SCREEN sx sy                exit 0 when the driver's arrow shows
//                                     with its hot spot on pixel (sx, sy)
//   tone FILE.raw RATE                checks float32 mono samples for one
//                                     9000 Hz burst of one clock tick
//   close WINDOW_ID                   asks the window to close, as a window
//                                     manager's close button does
//   png SCREEN.png OUT.ppm            a 320 x 200 palette PNG (the headless
//                                     replay's shot) as a screen to compare

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/cell_geometry.h"
#include "hosts/common/viewport.h"
#include "pc/hardware.h"
#include "pc/pointer.h"
#include "tests/hosts/sdl/screen_readback.h"
#include "tests/support/png_pixels.h"

namespace {

using hosts::Rect;
using hosts::ScreenReadback;
using pc::kScreenHeight;
using pc::kScreenWidth;

struct Image {
  int w = 0;
  int h = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; }
};

// Binary PPM (P6), 8 or 16 bits a sample; 16-bit samples keep their high byte.
std::optional<Image> ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  Image image;
  int maxval = 0;
  if (!(in >> magic >> image.w >> image.h >> maxval) || magic != "P6" ||
      (maxval != 255 && maxval != 65535) || image.w <= 0 || image.h <= 0 || image.w > 16384 ||
      image.h > 16384) {
    return std::nullopt;
  }
  in.get();
  const size_t samples = static_cast<size_t>(image.w) * image.h * 3;
  const size_t bytes_per_sample = maxval == 255 ? 1 : 2;
  std::vector<unsigned char> raw(samples * bytes_per_sample);
  if (!in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()))) {
    return std::nullopt;
  }
  image.rgb.resize(samples);
  for (size_t i = 0; i < samples; ++i) image.rgb[i] = raw[i * bytes_per_sample];
  return image;
}

bool WritePpm(const std::string& path, const Image& image) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << image.w << " " << image.h << "\n255\n";
  out.write(reinterpret_cast<const char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
  return static_cast<bool>(out);
}

std::optional<Image> ReadScreen(const std::string& path) {
  auto image = ReadPpm(path);
  if (!image || image->w != kScreenWidth || image->h != kScreenHeight) return std::nullopt;
  return image;
}

int ReadBackScreen(const Image& shot, const Rect& window, const std::string& out_path) {
  Image screen{kScreenWidth, kScreenHeight, {}};
  screen.rgb.resize(static_cast<size_t>(kScreenWidth) * kScreenHeight * 3);
  const ScreenReadback readback(window);
  for (int sy = 0; sy < kScreenHeight; ++sy) {
    for (int sx = 0; sx < kScreenWidth; ++sx) {
      const auto [x, y] = readback.At(sx, sy);
      if (x < 0 || y < 0 || x >= shot.w || y >= shot.h) {
        std::cerr << "probe: the window lies outside the screenshot\n";
        return 2;
      }
      std::copy_n(shot.At(x, y), 3, &screen.rgb[(static_cast<size_t>(sy) * kScreenWidth + sx) * 3]);
    }
  }
  return WritePpm(out_path, screen) ? 0 : 2;
}

// A cell's colour from the mean of its inner part: the block pictures differ
// in their symbols but each is mostly its own colour.
char CellLetter(const Image& screen, int c, int r) {
  const int ox = game::CellLeft(c);
  const int oy = game::CellTop(r);
  double sum[3] = {0, 0, 0};
  int n = 0;
  for (int y = oy + 3; y < oy + 15; ++y) {
    for (int x = ox + 3; x < ox + 17; ++x) {
      const unsigned char* p = screen.At(x, y);
      for (int i = 0; i < 3; ++i) sum[i] += p[i];
      ++n;
    }
  }
  double red = sum[0] / n, green = sum[1] / n, blue = sum[2] / n;
  double high = std::max({red, green, blue});
  if (high < 60) return '.';
  bool r_on = red > high * 0.6, g_on = green > high * 0.6, b_on = blue > high * 0.6;
  if (r_on && g_on && !b_on) return 'Y';
  if (r_on && !g_on && !b_on) return 'R';
  if (g_on && !r_on && !b_on) return 'G';
  if (b_on && !r_on && !g_on) return 'B';
  return '?';
}

std::vector<std::string> Grid(const Image& screen) {
  std::vector<std::string> rows;
  for (int r = 1; r <= board::kRows; ++r) {
    std::string row;
    for (int c = 1; c <= board::kColumns; ++c) row += CellLetter(screen, c, r);
    rows.push_back(row);
  }
  return rows;
}

int Pair(const Image& screen) {
  auto grid = Grid(screen);
  auto at = [&](int c, int r) { return grid[r - 1][c - 1]; };
  auto block = [](char l) { return l == 'R' || l == 'G' || l == 'B' || l == 'Y'; };
  for (int r = 1; r <= board::kRows; ++r) {
    for (int c = 1; c <= board::kColumns; ++c) {
      if (!block(at(c, r))) continue;
      if (c < board::kColumns && at(c + 1, r) == at(c, r)) {
        std::printf("%d %d %d %d\n", c, r, c + 1, r);
        return 0;
      }
      if (r < board::kRows && at(c, r + 1) == at(c, r)) {
        std::printf("%d %d %d %d\n", c, r, c, r + 1);
        return 0;
      }
    }
  }
  std::cerr << "probe: no two neighbouring cells of one colour\n";
  return 1;
}

bool Same(const Image& a, const Image& b, int x1, int y1, int x2, int y2, int levels) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      for (int i = 0; i < 3; ++i) {
        if (std::abs(a.At(x, y)[i] - b.At(x, y)[i]) > levels) return false;
      }
    }
  }
  return true;
}

bool HasWhite(const Image& a, int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) {
      const unsigned char* p = a.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) return true;
    }
  }
  return false;
}

// Every pixel the arrow covers is its white body or its black outline
// (those of it that fall on the screen).
bool ShowsArrow(const Image& a, int sx, int sy) {
  const pc::PointerShape& shape = pc::kDefaultPointer;
  for (int row = 0; row < 16; ++row) {
    for (int column = 0; column < 16; ++column) {
      const uint16_t bit = static_cast<uint16_t>(0x8000u >> column);
      if ((shape.screen_mask[row] & bit) != 0) continue;  // the screen shows through
      int x = sx - shape.hot_x + column, y = sy - shape.hot_y + row;
      if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) continue;
      const unsigned char* p = a.At(x, y);
      bool white = (shape.cursor_mask[row] & bit) != 0;
      for (int i = 0; i < 3; ++i) {
        if (white ? p[i] < 200 : p[i] > 55) return false;
      }
    }
  }
  return true;
}

// Bursts: runs of samples above a small level, split at gaps over 5 ms.
int Tone(const std::string& path, int rate_hz) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::copy_n(bytes.data(), samples.size() * sizeof(float),
              reinterpret_cast<char*>(samples.data()));
  constexpr float kLevel = 1e-4f;
  const size_t gap = static_cast<size_t>(rate_hz / 200);
  struct Burst {
    size_t first, last;
  };
  std::vector<Burst> bursts;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) <= kLevel) continue;
    if (bursts.empty() || i - bursts.back().last > gap) {
      bursts.push_back({i, i});
    } else {
      bursts.back().last = i;
    }
  }
  std::printf("samples %zu (%.3f s), bursts %zu\n", samples.size(),
              static_cast<double>(samples.size()) / rate_hz, bursts.size());
  if (bursts.size() != 1) {
    std::cerr << "probe: expected one burst\n";
    return 1;
  }
  const Burst& b = bursts.front();
  // Frequency from the zero crossings: k crossings span (k - 1) half periods.
  std::vector<double> crossings;
  float peak = 0;
  for (size_t i = b.first; i < b.last; ++i) {
    peak = std::max(peak, std::fabs(samples[i]));
    if ((samples[i] < 0) != (samples[i + 1] < 0)) {
      double t = static_cast<double>(samples[i]) / (samples[i] - samples[i + 1]);
      crossings.push_back(static_cast<double>(i) + t);
    }
  }
  if (crossings.size() < 3) {
    std::cerr << "probe: the burst has no tone in it\n";
    return 1;
  }
  double half_periods = static_cast<double>(crossings.size() - 1);
  double frequency_hz = half_periods / 2 / ((crossings.back() - crossings.front()) / rate_hz);
  double length_ms = static_cast<double>(b.last - b.first + 1) * 1000.0 / rate_hz;
  double tick_ms = 65536.0 * 1000.0 / 1193180.0;
  std::printf("burst at %.3f s: %.1f Hz, %.2f ms (tick %.2f ms), peak %.3f\n",
              static_cast<double>(b.first) / rate_hz, frequency_hz, length_ms, tick_ms, peak);
  bool ok = std::fabs(frequency_hz - 9000) <= 90 && std::fabs(length_ms - tick_ms) <= 2 &&
            peak > 0.1f && peak < 0.5f;
  if (!ok) std::cerr << "probe: the burst is not a 9000 Hz tone of one tick\n";
  return ok ? 0 : 1;
}

int PngScreen(const std::string& path, const std::string& out_path) {
  test_support::IndexedPng png;
  std::string error;
  if (!test_support::DecodeIndexedPngFile(path, &png, &error)) {
    std::cerr << "probe: " << path << ": " << error << "\n";
    return 2;
  }
  if (png.width != kScreenWidth || png.height != kScreenHeight) {
    std::cerr << "probe: " << path << " is no 320 x 200 screen\n";
    return 2;
  }
  Image screen{kScreenWidth, kScreenHeight, {}};
  for (const uint8_t index : png.indices) {
    const auto& colour = png.palette[index];
    screen.rgb.insert(screen.rgb.end(), colour.begin(), colour.end());
  }
  return WritePpm(out_path, screen) ? 0 : 2;
}

int Close(unsigned long window) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "probe: no display\n";
    return 2;
  }
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  return 0;
}

int Usage() {
  std::cerr << "usage: kwad-sdl-probe screen|grid|pair|at|same|white|arrow|tone|close|png ...\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return Usage();
  const std::string& command = args[0];
  auto num = [&](size_t i) { return std::atoi(args[i].c_str()); };
  if (command == "screen" && args.size() == 7) {
    auto shot = ReadPpm(args[1]);
    if (!shot) return std::cerr << "probe: cannot read " << args[1] << "\n", 2;
    return ReadBackScreen(*shot, Rect{num(2), num(3), num(4), num(5)}, args[6]);
  }
  if ((command == "grid" || command == "pair") && args.size() == 2) {
    auto screen = ReadScreen(args[1]);
    if (!screen) return std::cerr << "probe: cannot read " << args[1] << "\n", 2;
    if (command == "pair") return Pair(*screen);
    for (const std::string& row : Grid(*screen)) std::printf("%s\n", row.c_str());
    return 0;
  }
  if (command == "at" && args.size() == 7) {
    const auto [x, y] = ScreenReadback(Rect{num(1), num(2), num(3), num(4)}).At(num(5), num(6));
    std::printf("%d %d\n", x, y);
    return 0;
  }
  if (command == "same" && (args.size() == 7 || args.size() == 8)) {
    auto a = ReadScreen(args[1]);
    auto b = ReadScreen(args[2]);
    if (!a || !b) return std::cerr << "probe: cannot read the screens\n", 2;
    return Same(*a, *b, num(3), num(4), num(5), num(6), args.size() == 8 ? num(7) : 0) ? 0 : 1;
  }
  if (command == "white" && args.size() == 6) {
    auto a = ReadScreen(args[1]);
    if (!a) return std::cerr << "probe: cannot read " << args[1] << "\n", 2;
    return HasWhite(*a, num(2), num(3), num(4), num(5)) ? 0 : 1;
  }
  if (command == "arrow" && args.size() == 4) {
    auto a = ReadScreen(args[1]);
    if (!a) return std::cerr << "probe: cannot read " << args[1] << "\n", 2;
    return ShowsArrow(*a, num(2), num(3)) ? 0 : 1;
  }
  if (command == "tone" && args.size() == 3) return Tone(args[1], num(2));
  if (command == "close" && args.size() == 2)
    return Close(std::strtoul(args[1].c_str(), nullptr, 0));
  if (command == "png" && args.size() == 3) return PngScreen(args[1], args[2]);
  return Usage();
}
