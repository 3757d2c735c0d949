// LoadFont on a font file made of the input, then DrawText with the table.
// The first bytes are the text call's arguments, the rest is the file:
//   0-1 x, 2-3 y (words), 4 colour, 5 scale: low two bits 0 normal,
//   1 double, 2 draws nothing, 3 the byte as a signed scale as it is;
//   6 the length of the text that follows it.
// A FatalError is an accepted outcome.

#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "fuzz/input.h"
#include "fuzz/scratch_dir.h"
#include "gfx/font.h"
#include "hosts/headless/headless_host.h"
#include "pc/fatal_error.h"
#include "pc/pc.h"

namespace {

int16_t Scale(uint8_t byte) {
  const int pick = byte & 3;
  return pick == 3 ? static_cast<int16_t>(static_cast<int8_t>(byte)) : static_cast<int16_t>(pick);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  kwad_fuzz::Input in(data, size);
  const int16_t x_start = in.Word();
  const int16_t y = in.Word();
  const int16_t colour = in.Byte();
  const int16_t scale = Scale(in.Byte());
  const std::string_view text = in.Text(in.Byte());
  const std::span<const uint8_t> file = in.Rest();
  kwad_fuzz::WriteScratchFile(gfx::kFontFileName, file);

  hosts::headless::HeadlessHost host;
  pc::Pc pc(host, kwad_fuzz::ScratchDir());
  gfx::FontTable font;
  font.fill(0xAA);
  try {
    gfx::LoadFont(pc, font);
  } catch (const pc::FatalError&) {
    return 0;
  }
  // The table holds the file's first bytes and zeros after a short file.
  for (std::size_t i = 0; i < font.size(); ++i) {
    KWAD_FUZZ_CHECK(font[i] == (i < file.size() ? file[i] : 0),
                    "the table is not the file's bytes");
  }

  int16_t x = x_start;
  gfx::DrawText(pc.screen, font, text, x, y, colour, 0, scale);
  const int advance_px = 5 + 5 * scale;
  KWAD_FUZZ_CHECK(
      x == static_cast<int16_t>(static_cast<uint16_t>(x_start + advance_px * text.size())),
      "x did not move on by the advance of each character");
  if (scale != 0 && scale != 1) {
    for (const uint8_t pixel : pc.screen.pixels())
      KWAD_FUZZ_CHECK(pixel == 0, "a scale that draws nothing drew");
  }
  return 0;
}
