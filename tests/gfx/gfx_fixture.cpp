/*
 * Helpers that build test pictures and fonts, run a check under special conditions and turn a
 * screen into something easy to compare. The two process helpers fork, run the body in the child
 * and report back through its exit status, because test failures recorded in the child do not
 * reach the parent's results. ErrorOf turns a thrown fatal error into a plain number, so that a
 * test can compare success and failure in one expression.
 */
#include "gfx_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "pc/fatal_error.h"

namespace gfx_test {

uint8_t PatternPixel(int c, int r) {
  return static_cast<uint8_t>(1 + (c + 7 * r) % 200);
}

Bytes PatternBlock(int w, int h) {
  Bytes pixels;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) pixels.push_back(PatternPixel(c, r));
  }
  return ImageBlockBytes(w, h, pixels);
}

void AsOrdinaryUser(const std::function<void()>& body) {
  if (::geteuid() != 0) {
    body();
    return;
  }
  constexpr uid_t kNobody = 65534;
  // Output still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork";
  if (child == 0) {
    int status = 2;
    // The group has to go first: once the user id is given up, the process may no longer change
    // its group.
    if (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0) {
      body();
      status = ::testing::Test::HasFailure() ? 1 : 0;
    }
    // _exit does not flush stdio, so the child's failure messages would be lost without this. It
    // also skips the destructors and exit handlers, which belong to the parent.
    std::fflush(nullptr);
    ::_exit(status);
  }
  int status = 0;
  // A failed ASSERT here leaves this helper but not the test that called it.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 2) << "could not give up root";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed as an ordinary user (see above)";
}

void WithoutHanging(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << "fork";
  if (child == 0) {
    ::alarm(60);
    // Only this body's failures count: the test may have failed before.
    const ::testing::TestResult& result =
        *::testing::UnitTest::GetInstance()->current_test_info()->result();
    // Parts recorded before the fork are inherited by the child; with two of them, the loop below
    // starts at index 2.
    const int before = result.total_part_count();
    body();
    bool failed = false;
    for (int i = before; i < result.total_part_count(); ++i) {
      failed |= result.GetTestPartResult(i).failed();
    }
    std::fflush(nullptr);
    ::_exit(failed ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Tested before WIFEXITED so that a timeout gets its own message; death by another signal fails
  // on the next line.
  ASSERT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM) << "the check never returned";
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check failed in its child (see above)";
}

std::optional<int> ErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const pc::FatalError& error) {
    // Other exception types pass through to the test.
    return static_cast<int>(error.code());
  }
  return std::nullopt;
}

void SetGlyph(gfx::FontTable& font, unsigned char code, const std::vector<std::string>& rows) {
  // The rows are indexed unchecked, so there must be at least kGlyphHeight of them, each with
  // kGlyphWidth characters. Each pixel takes one table entry: with 5 columns, row 2, column 3 is
  // entry 13 of its glyph.
  for (int r = 0; r < gfx::kGlyphHeight; ++r) {
    for (int c = 0; c < gfx::kGlyphWidth; ++c) {
      font[gfx::kGlyphBytes * code + gfx::kGlyphWidth * r + c] = rows[r][c] == '#' ? 1 : 0;
    }
  }
}

const std::vector<std::string>& GlyphRows(char letter) {
  static const std::map<char, std::vector<std::string>> glyphs = {
      {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {'B', {"####.", "#...#", "####.", "#...#", "#...#", "#...#", "####."}},
      {'C', {"..###", ".#...", "#....", "#....", "#....", ".#...", "..###"}},
      {'D', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
  };
  // Throws std::out_of_range for a letter without a shape.
  return glyphs.at(letter);
}

gfx::FontTable TestFont() {
  gfx::FontTable font{};
  for (char letter : {'A', 'B', 'C', 'D'}) {
    SetGlyph(font, static_cast<unsigned char>(letter), GlyphRows(letter));
  }
  return font;
}

std::vector<std::string> Art(const pc::Screen& screen, int x, int y, int w, int h,
                             const std::map<int, char>& legend) {
  std::vector<std::string> rows;
  for (int r = y; r < y + h; ++r) {
    std::string row;
    for (int c = x; c < x + w; ++c) {
      const int colour = screen.At(c, r);
      const auto named = legend.find(colour);
      // The legend is asked first, so an entry for colour 0 would replace the '.'.
      row += named != legend.end() ? named->second : colour == 0 ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

int DiffCount(const pc::Screen::Pixels& a, const pc::Screen::Pixels& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] != b[i];
  return count;
}

}  // namespace gfx_test
