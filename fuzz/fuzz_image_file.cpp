// DrawImageFile on a picture file made of the input. The first 8 bytes are
// the call's arguments, the rest is the file:
//   0     mode: low two bits 0 copy, 1 xor, 2 nothing; 3 takes the byte as a
//         signed mode as it is
//   1     bit 0 / bit 1: x / y as they are, else folded onto the screen;
//         bits 2-3: the buffer 0 just fits the file's N, 1 the size word as
//         it is, 2 its low byte, 3 the largest
//   2-7   x, y, size (words)
// A FatalError is an accepted outcome; the screen must then be untouched.

#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/scratch_dir.h"
#include "gfx/image_file.h"
#include "hosts/headless/headless_host.h"
#include "pc/fatal_error.h"
#include "pc/pc.h"

namespace {

constexpr char kName[] = "PIC.IMG";

int16_t Mode(uint8_t byte) {
  const int pick = byte & 3;
  return pick == 3 ? static_cast<int16_t>(static_cast<int8_t>(byte)) : static_cast<int16_t>(pick);
}

int16_t Fold(int16_t value, int limit) {
  return static_cast<int16_t>(static_cast<uint16_t>(value) % limit);
}

int16_t BufferSize(int pick, int16_t word, std::span<const uint8_t> file) {
  switch (pick) {
    case 0: {
      const int n = file.size() >= 7 ? file[5] | (file[6] << 8) : 0;
      return static_cast<int16_t>(n == 0 ? 0 : (n + 3) / 4 - 1);
    }
    case 1:
      return word;
    case 2:
      return static_cast<int16_t>(word & 0xFF);
    default:
      return INT16_MAX;
  }
}

// The block the file holds, read independently of the code under test.
struct Block {
  int width = 0;
  int height = 0;
  std::span<const uint8_t> pixels;
};

Block BlockOf(std::span<const uint8_t> file) {
  const std::span<const uint8_t> data = file.subspan(gfx::kImageHeaderBytes);
  return {(data[0] | (data[1] << 8)) / 8, data[2] | (data[3] << 8), data.subspan(4)};
}

pc::Screen::Pixels Pattern() {
  pc::Screen::Pixels pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7 + i / 320);
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kwad_fuzz::Input in(data, size);
  const int16_t mode = Mode(in.Byte());
  const uint8_t flags = in.Byte();
  const int16_t x_word = in.Word();
  const int16_t y_word = in.Word();
  const int16_t size_word = in.Word();
  const std::span<const uint8_t> file = in.Rest();

  const int16_t x = (flags & 1) ? x_word : Fold(x_word, 320);
  const int16_t y = (flags & 2) ? y_word : Fold(y_word, 200);
  const int16_t buffer_size = BufferSize((flags >> 2) & 3, size_word, file);
  kwad_fuzz::WriteScratchFile(kName, file);

  static const pc::Screen::Pixels kBefore = Pattern();
  hosts::headless::HeadlessHost host;
  pc::Pc pc(host, kwad_fuzz::ScratchDir());
  pc.screen.WritablePixels() = kBefore;
  try {
    gfx::DrawImageFile(pc, kName, x, y, buffer_size, mode);
  } catch (const pc::FatalError&) {
    KWAD_FUZZ_CHECK(pc.screen.pixels() == kBefore, "a failing draw changed the screen");
    return 0;
  }

  if (mode != 0 && mode != 1) {
    KWAD_FUZZ_CHECK(pc.screen.pixels() == kBefore, "a mode that draws nothing changed the screen");
    return 0;
  }
  // It drew, so the whole block was loaded and lies on the screen.
  const Block block = BlockOf(file);
  KWAD_FUZZ_CHECK(block.width >= 1 && block.height >= 1, "drew an empty block");
  KWAD_FUZZ_CHECK(x >= 0 && y >= 0 && x + block.width <= 320 && y + block.height <= 200,
                  "drew a block that leaves the screen");
  KWAD_FUZZ_CHECK(block.pixels.size() >= static_cast<std::size_t>(block.width) * block.height,
                  "drew more pixels than the file holds");
  for (int row = 0; row < 200; ++row) {
    for (int col = 0; col < 320; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * 320 + col;
      const bool inside = col >= x && col < x + block.width && row >= y && row < y + block.height;
      if (!inside) {
        KWAD_FUZZ_CHECK(pc.screen.pixels()[at] == kBefore[at], "a pixel outside the block changed");
        continue;
      }
      const uint8_t ink = block.pixels[static_cast<std::size_t>(row - y) * block.width + (col - x)];
      const uint8_t want = mode == 0 ? ink : static_cast<uint8_t>(kBefore[at] ^ ink);
      KWAD_FUZZ_CHECK(pc.screen.pixels()[at] == want, "a pixel of the block is wrong");
    }
  }
  return 0;
}
