// kwad-replay run as a program on paths that are not regular files: each
// run ends at once with one line and status 2, and leaves the thing alone.
// Every run is bounded (RunTool), so one that waited on a FIFO would fail.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/odd_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_run.h"

namespace {

using test_support::OddFile;

// Puts each kind of odd file where the shot should go, runs the tool on a one-line script, and
// compares a description of the file from before the run with one from after it.
TEST(ReplayTool, AShotToWhatIsNotARegularFileFailsAtOnce) {
  for (const auto& c : test_support::kOddFiles) {
    SCOPED_TRACE(c.what);
    const test_support::TempDir dir(KWAD_DATA_DIR);
    const std::optional<std::filesystem::path> shot = MakeOddFile(c.kind, dir / "shot.png");
    // Without the odd file there would be nothing to refuse, and the lines below read through the
    // optional.
    ASSERT_TRUE(shot);
    const std::string before = test_support::DescribeFile(*shot);
    test_support::WriteText(dir / "s.script", "shot " + shot->string() + "\n");

    const test_support::RunResult run =
        test_support::RunTool(KWAD_REPLAY, {"s.script"}, dir.path(), dir.path());

    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.errors, "s.script:1: cannot write " + shot->string() + ": " + c.reason + "\n");
    EXPECT_EQ(test_support::DescribeFile(*shot), before);
    // The file behind the link is read too, to show that the shot was not written through the
    // link.
    if (c.kind == OddFile::kLinkToFile) {
      EXPECT_EQ(test_support::ReadText(dir / "shot.png.target"), "the link's target\n");
    }
  }
}

TEST(ReplayTool, AScriptThatIsNotARegularFileIsRefusedBeforeTheRun) {
  const test_support::TempDir dir(KWAD_DATA_DIR);
  // The FIFO is made while the table is built, and value() throws if that fails, so no run starts
  // on a path that does not exist.
  const struct {
    const char* what;
    std::filesystem::path script;
    const char* reason;
  } cases[] = {
      {"a FIFO without a writer", MakeOddFile(OddFile::kFifo, dir / "fifo.script").value(),
       "it is a FIFO, not a regular file"},
      {"/dev/zero, which never ends", "/dev/zero", "it is a character device, not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::RunResult run =
        test_support::RunTool(KWAD_REPLAY, {c.script.string()}, dir.path(), dir.path());

    EXPECT_EQ(run.exit_code, 2);
    // Unlike an error in a command, this message has no line number: the path is refused before a
    // line is read.
    EXPECT_EQ(run.errors, c.script.string() + ": cannot read the script: " + c.reason + "\n");
  }
}

// One script, after --no-rest or not; anything else is the usage line.
TEST(ReplayTool, ArgumentsOtherThanAScriptAndTheRestSwitchGiveTheUsage) {
  const test_support::TempDir dir(KWAD_DATA_DIR);
  // The script has to exist and be valid, so that the runs below can fail only through their
  // arguments. The last run uses it as well.
  test_support::WriteText(dir / "s.script", "# nothing: the run ends at its first input\n");
  // The switch counts only in front of the script, so the same two words in the other order are
  // refused.
  const std::vector<std::string> wrong[] = {
      {},
      {"--no-rest"},
      {"--rest", "s.script"},
      {"s.script", "--no-rest"},
      {"s.script", "s.script"},
      {"--no-rest", "s.script", "s.script"},
  };
  for (const auto& args : wrong) {
    const test_support::RunResult run =
        test_support::RunTool(KWAD_REPLAY, args, dir.path(), dir.path());
    EXPECT_EQ(run.exit_code, 2) << args.size();
    EXPECT_EQ(run.errors,
              "usage: kwad-replay [--no-rest] [--record FILE] SCRIPT\n"
              "       kwad-replay --recording FILE [--shot PNG] [--other-data]\n")
        << args.size();
  }
  // The counterpart to the refusals: the same script with the switch in front ends with status 0.
  EXPECT_EQ(test_support::RunTool(KWAD_REPLAY, {"--no-rest", "s.script"}, dir.path(), dir.path())
                .exit_code,
            0);
}

}  // namespace
