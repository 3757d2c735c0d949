#pragma once
// Shared fixtures for the gfx tests: a fresh directory and PC per test,
// patterned pictures and fonts made on the spot, and the screen as text art.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/font.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "tests/support/files.h"
#include "tests/support/image_file.h"
#include "tests/support/temp_dir.h"

namespace gfx_test {

// Files, scratch directories and ImageFiles come from tests/support.
using test_support::Bytes;
using test_support::HeaderFields;
using test_support::ImageBlockBytes;
using test_support::ImageFileBytes;
using test_support::ReadBytes;
using test_support::TempDir;
using test_support::WriteBytes;

// A w x h block whose pixel (c, r) is 1 + (c + 7 r) % 200: no zeros, all distinct
// within a row.
Bytes PatternBlock(int w, int h);
uint8_t PatternPixel(int c, int r);

// Runs `body` as an ordinary user: as it is when not root, else in a child
// process that has given up root (which no file permission refuses), with the
// child's failures reported here.
void AsOrdinaryUser(const std::function<void()>& body);

// Runs `body` in a child process that an alarm ends should it never return
// (an open or a read waiting on a FIFO), so the check fails instead of
// hanging; the parent waits only for the child to end.
void WithoutHanging(const std::function<void()>& body);

// The error number of the FatalError `run` throws, or nullopt when it returns.
std::optional<int> ErrorOf(const std::function<void()>& run);

// A font whose glyphs are given as 7 rows of 5 characters, '#' for ink.
void SetGlyph(gfx::FontTable& font, unsigned char code, const std::vector<std::string>& rows);
// 'A', 'B', 'C' and 'D' as distinct shapes; every other code blank.
gfx::FontTable TestFont();
const std::vector<std::string>& GlyphRows(char letter);

// The screen rectangle as rows of characters: '.' for colour 0, the legend's
// character for the colours it names, '?' for any other.
std::vector<std::string> Art(const pc::Screen& screen, int x, int y, int w, int h,
                             const std::map<int, char>& legend);

// Number of pixels that differ between two screens.
int DiffCount(const pc::Screen::Pixels& a, const pc::Screen::Pixels& b);

// A directory of its own and a PC whose current directory it is.
class GfxTest : public ::testing::Test {
 protected:
  GfxTest() : pc_(host_, dir_.path()) {}

  std::filesystem::path PathOf(std::string_view name) const { return dir_.path() / name; }
  void Write(std::string_view name, const Bytes& bytes) const { WriteBytes(PathOf(name), bytes); }

  TempDir dir_;
  hosts::headless::HeadlessHost host_;
  pc::Pc pc_;
};

}  // namespace gfx_test
