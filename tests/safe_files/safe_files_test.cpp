// The tools write only regular files, each replaced whole by a rename, and
// read only regular files; anything else is refused and left alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/files.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"
#include "tools/safe_files/input_file.h"
#include "tools/safe_files/output_file.h"

namespace {

namespace fs = std::filesystem;
using test_support::OddFile;

// Differs from the old contents and from the link target's text, so a comparison tells which bytes
// a path holds.
const test_support::Bytes kNew = {'n', 'e', 'w', '\n'};

// Searches subfolders as well and matches .tmp anywhere in a file name. It depends on the writer
// using that mark in its temporary names, so a change to them has to be made here too.
bool LeftATemporaryFile(const test_support::TempDir& dir) {
  for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) return true;
  }
  return false;
}

TEST(WriteOutputFile, ANewPathOrARegularFileIsWrittenWhole) {
  const test_support::TempDir dir;
  safe_files::FileError error;
  ASSERT_TRUE(safe_files::WriteOutputFile(dir / "new.bin", kNew, &error)) << error.reason;
  EXPECT_EQ(test_support::ReadBytes(dir / "new.bin"), kNew);

  // Replaced by a rename, not rewritten in place: the old file, still
  // reachable by a second name, keeps its bytes.
  test_support::WriteText(dir / "old.bin", "old contents\n");
  // Both names now lead to one file. A rename over old.bin rebinds that name alone, while writing
  // in place would change what the second name shows.
  fs::create_hard_link(dir / "old.bin", dir / "second name");
  ASSERT_TRUE(safe_files::WriteOutputFile(dir / "old.bin", kNew, &error)) << error.reason;
  EXPECT_EQ(test_support::ReadBytes(dir / "old.bin"), kNew);
  EXPECT_EQ(test_support::ReadText(dir / "second name"), "old contents\n");
  EXPECT_FALSE(LeftATemporaryFile(dir));
}

// Each kind gets its own folder, so a temporary file found at the end can only come from that
// case.
TEST(WriteOutputFile, AnythingElseIsRefusedAndLeftAlone) {
  for (const auto& c : test_support::kOddFiles) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir dir;
    const std::optional<fs::path> path = MakeOddFile(c.kind, dir / "out");
    ASSERT_TRUE(path);
    // Taken before the call, as the comparison afterwards is what shows the path was left as it
    // was.
    const std::string before = test_support::DescribeFile(*path);
    safe_files::FileError error;

    EXPECT_FALSE(safe_files::WriteOutputFile(*path, kNew, &error));

    // A false return alone does not tell a refusal from a failed write; this flag does.
    EXPECT_TRUE(error.refused);
    EXPECT_EQ(error.reason, c.reason);
    EXPECT_EQ(test_support::DescribeFile(*path), before);
    // Writing through the link would leave the link itself in place, so the target's text is
    // checked separately.
    if (c.kind == OddFile::kLinkToFile) {
      EXPECT_EQ(test_support::ReadText(dir / "out.target"), "the link's target\n");
    }
    EXPECT_FALSE(LeftATemporaryFile(dir));
  }
}

// Here the path is not of a wrong kind; the system cannot create the file. The flag therefore
// stays false and the reason is the system's own text.
TEST(WriteOutputFile, AMissingFolderIsAFailureNotARefusal) {
  const test_support::TempDir dir;
  safe_files::FileError error;
  EXPECT_FALSE(safe_files::WriteOutputFile(dir / "nowhere" / "out", kNew, &error));
  EXPECT_FALSE(error.refused);
  EXPECT_EQ(error.reason, "No such file or directory");
}

// A link is followed for reading: what it names is read, and nothing changes.
TEST(ReadInputFile, OnlyARegularFileIsRead) {
  // The dangling link is the case to note: since links are followed, it counts as a missing file,
  // with refused false and the system's reason. The directory and the socket are found and then
  // turned down by kind.
  const struct {
    const char* what;
    std::optional<OddFile> kind;  // none: a regular file
    bool refused;
    const char* reason;  // nullptr: read
  } cases[] = {
      {"a regular file", std::nullopt, false, nullptr},
      {"a link to a file", OddFile::kLinkToFile, false, nullptr},
      {"a directory", OddFile::kDirectory, true, "it is a directory"},
      {"a socket", OddFile::kSocket, true, "it is a socket, not a regular file"},
      {"a dangling link", OddFile::kDanglingLink, false, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir dir;
    const fs::path path = dir / "in";
    if (c.kind) {
      ASSERT_TRUE(MakeOddFile(*c.kind, path));
    } else {
      // The same text that the link case is expected to read from its target, so one comparison
      // below serves both readable cases.
      test_support::WriteText(path, "the link's target\n");
    }
    // Made anew for each case, so a reason or flag from an earlier one cannot satisfy the checks.
    safe_files::FileError error;

    const auto bytes = safe_files::ReadInputFile(path, &error);

    if (c.reason == nullptr) {
      // Stops before the bytes are read through an empty optional.
      ASSERT_TRUE(bytes) << error.reason;
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "the link's target\n");
    } else {
      EXPECT_FALSE(bytes);
      EXPECT_EQ(error.refused, c.refused);
      EXPECT_EQ(error.reason, c.reason);
    }
  }
}

}  // namespace
