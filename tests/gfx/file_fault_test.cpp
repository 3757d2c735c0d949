// A fatal error caused by a picture or the font names the file as the game
// asked for it, and why; one that the file did not cause names none.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "gfx/font.h"
#include "gfx/image_file.h"
#include "gfx_fixture.h"
#include "pc/fatal_error.h"

namespace gfx_test {
namespace {

using pc::FatalError;

std::optional<FatalError> FatalOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const FatalError& error) {
    return error;
  }
  return std::nullopt;
}

// "file: reason", or "" when no file is named.
std::string Named(const FatalError& error) {
  return error.file().empty() ? "" : error.file() + ": " + error.file_reason();
}

class FileFaultTest : public GfxTest {
 protected:
  std::optional<FatalError> Draw(const std::string& name, int16_t x = 0, int16_t size = 400) {
    return FatalOf([&] { gfx::DrawImageFile(pc_, name, x, 0, size, 0); });
  }
  std::optional<FatalError> Load() {
    return FatalOf([&] { gfx::LoadFont(pc_, font_); });
  }
  gfx::FontTable font_{};
};

const Bytes kGood = ImageFileBytes(PatternBlock(4, 4));  // 7 + 20 bytes

Bytes Cut(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

TEST_F(FileFaultTest, APictureNamesItselfWithTheReason) {
  const struct {
    const char* what;
    std::optional<Bytes> file;  // written as RED.img
    const char* name;           // as the game asks for it
    int16_t x, size;
    int detail;
    const char* named;
  } cases[] = {
      {"missing", std::nullopt, "RED.img", 0, 400, ENOENT, "RED.img: No such file or directory"},
      {"missing, asked in other case", std::nullopt, "red.IMG", 0, 400, ENOENT,
       "red.IMG: No such file or directory"},
      {"empty", Bytes{}, "RED.img", 0, 400, 0, "RED.img: file too short (0 bytes, 7 needed)"},
      {"cut inside the header", Cut(kGood, 6), "RED.img", 0, 400, 0,
       "RED.img: file too short (6 bytes, 7 needed)"},
      {"cut inside the data", Cut(kGood, 26), "RED.img", 0, 400, 0,
       "RED.img: file too short (26 bytes, 27 needed)"},
      {"data larger than the buffer", kGood, "RED.img", 0, 3, 0,
       "RED.img: picture data too large (20 bytes, room for 16)"},
      // Not the file's fault: the size asked for, the place on the screen,
      // a name with no file to open.
      {"negative size", kGood, "RED.img", 0, -1, 0, ""},
      {"off the screen", kGood, "RED.img", 317, 400, 0, ""},
      {"in a missing directory", std::nullopt, "nodir/RED.img", 0, 400, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(PathOf("RED.img"));
    if (c.file) Write("RED.img", *c.file);
    const std::optional<FatalError> error = Draw(c.name, c.x, c.size);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), c.detail);
    EXPECT_EQ(Named(*error), c.named);
  }
}

TEST_F(FileFaultTest, WhatIsInTheWayOfAPictureIsSaidInWords) {
  std::filesystem::create_directory(PathOf("dir.img"));
  EXPECT_EQ(Named(*Draw("dir.img")), "dir.img: Is a directory");

  ASSERT_EQ(::mkfifo(PathOf("pipe.img").c_str(), 0600), 0);
  EXPECT_EQ(Named(*Draw("pipe.img")), "pipe.img: not a regular file");

  Write("RED.img", kGood);
  const int holder = ::open(PathOf("RED.img").c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  EXPECT_EQ(Named(*Draw("RED.img")), "RED.img: locked by another program");
  ::close(holder);

  ::chmod(PathOf("RED.img").c_str(), 0);
  AsOrdinaryUser([&] {
    const std::optional<FatalError> error = Draw("RED.img");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->detail(), EACCES);
    EXPECT_EQ(Named(*error), "RED.img: Permission denied");
  });
}

TEST_F(FileFaultTest, TheFontNamesItselfWithTheReason) {
  // Write-only opens, and its read fails for want of read permission, which
  // the line says rather than the read's own "Bad file descriptor".
  const struct {
    mode_t mode;
    int detail;
  } modes[] = {{0222, EBADF}, {0000, EACCES}};
  for (const auto& m : modes) {
    Write(gfx::kFontFileName, Bytes(100, 1));
    ::chmod(PathOf(gfx::kFontFileName).c_str(), m.mode);
    AsOrdinaryUser([&] {
      const std::optional<FatalError> error = Load();
      ASSERT_TRUE(error) << "mode " << m.mode;
      EXPECT_EQ(error->detail(), m.detail) << "mode " << m.mode;
      EXPECT_EQ(Named(*error), "system1.fnt: Permission denied") << "mode " << m.mode;
    });
    std::filesystem::remove(PathOf(gfx::kFontFileName));
  }

  // A short font, or none (created empty), is no failure at all.
  Write(gfx::kFontFileName, Bytes(35, 1));
  EXPECT_FALSE(Load());
  std::filesystem::remove(PathOf(gfx::kFontFileName));
  EXPECT_FALSE(Load());
}

// Said as for a picture, whichever mode of the font's open refused it: no
// other mode makes it a regular file.
TEST_F(FileFaultTest, WhatIsInTheWayOfTheFontIsSaidInWords) {
  const std::filesystem::path font = PathOf(gfx::kFontFileName);
  const struct {
    const char* what;
    std::function<void()> make;
    int detail;
    const char* named;
  } cases[] = {
      {"a directory", [&] { std::filesystem::create_directory(font); }, EISDIR,
       "system1.fnt: Is a directory"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(font.c_str(), 0600), 0); }, EINVAL,
       "system1.fnt: not a regular file"},
      // Making a device needs root; a link to /dev/null opens as the device itself.
      {"a device", [&] { std::filesystem::create_symlink("/dev/null", font); }, EINVAL,
       "system1.fnt: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(font);
    c.make();
    WithoutHanging([&] {
      const std::optional<FatalError> error = Load();
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code(), pc::ErrorCode::kPathFileAccessError);
      EXPECT_EQ(error->detail(), c.detail);
      EXPECT_EQ(Named(*error), c.named);
    });
  }
  std::filesystem::remove(font);
}

}  // namespace
}  // namespace gfx_test
