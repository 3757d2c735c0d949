// The replay tool ends on its own: a command that can never run stops the
// run with the line named, a wait that would never end is cut off after a
// day of virtual time, and a script path it cannot read is refused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/program.h"
#include "pc/hardware.h"
#include "tests/support/game_rig.h"
#include "tests/support/temp_dir.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"
#include "tools/replay/script_file.h"

namespace replay {
namespace {

using hosts::headless::kStallLimitCounts;

Script Parse(const std::string& text) {
  std::istringstream in(text);
  ParseResult parsed = ParseScript(in);
  EXPECT_FALSE(parsed.error) << text;
  return std::move(parsed.script);
}

// The report's key wait lets no play-loop poll come, so a command that needs
// one stops the run at once, and the fatal error's status stands.
TEST(ScriptDriverTest, CommandsNeedingAPollFailAtTheFatalKeyWait) {
  const char* commands[] = {"polls 1",  "cell 1 1", "click 5 5", "button QUIT",
                            "move 5 5", "press",    "release"};
  for (const char* command : commands) {
    test_support::GameRig rig(12 * 3600 * 100, KWAD_DATA_DIR);
    std::filesystem::remove(rig.dir.path() / "RED.img");
    // Should the command wait after all, the run still ends, and the checks
    // below say so.
    rig.host.set_time_limit_counts(uint64_t{3600} * pc::kTimer_hz);
    std::ostringstream out, err;
    ScriptDriver driver(Parse(std::string("key Space\n") + command + "\n"), rig.run, "s.script",
                        out, err);
    rig.host.set_driver(&driver);

    const int status = game::RunProgram(rig.run);

    const std::string verb = std::string(command).substr(0, std::string(command).find(' '));
    EXPECT_EQ(status, 1) << command;
    EXPECT_TRUE(driver.failed()) << command;
    EXPECT_NE(err.str().find("s.script:2: " + verb +
                             " can never run: the program is at the key wait after a fatal error"),
              std::string::npos)
        << command << " gave: " << err.str();
    EXPECT_LT(rig.host.TimerCount() - rig.host.start_count(), uint64_t{60} * pc::kTimer_hz)
        << command;
  }
}

// A key-only pause (a count outside 1..131071) with a script that only
// clicks: the click can never come, and after a day the driver says so.
TEST(ScriptDriverTest, APollThatNeverComesFailsAfterADay) {
  test_support::GameRig rig;
  std::ostringstream out, err;
  ScriptDriver driver(Parse("\n\nclick 5 5\n"), rig.run, "s.script", out, err);
  rig.host.set_driver(&driver);

  rig.pc.WaitSeconds(0);

  EXPECT_TRUE(driver.failed());
  EXPECT_TRUE(rig.pc.closing());
  EXPECT_FALSE(rig.host.stalled());
  EXPECT_NE(err.str().find("s.script:3: click waited a day of virtual time for a play-loop poll; "
                           "the program is at a whole-second pause"),
            std::string::npos)
      << err.str();
  EXPECT_GE(rig.host.TimerCount() - rig.host.start_count(), kStallLimitCounts);
}

// Without a driver to ask, no wait may run on for ever either.
TEST(HeadlessHostTest, AWaitWithoutInputEndsAfterADay) {
  test_support::GameRig rig;

  rig.pc.WaitSeconds(0);

  EXPECT_TRUE(rig.host.stalled());
  EXPECT_EQ(rig.host.stall_wait(), pc::WaitKind::kPauseTick);
  EXPECT_TRUE(rig.pc.closing());
  const uint64_t waited = rig.host.TimerCount() - rig.host.start_count();
  EXPECT_GE(waited, kStallLimitCounts);
  EXPECT_LT(waited, kStallLimitCounts + pc::kCountsPerTick);
}

TEST(ReadScriptFileTest, OnlyARegularFileIsAScript) {
  const test_support::TempDir dir;
  std::filesystem::create_directories(dir / "a_directory");
  std::ofstream(dir / "ok.script") << "dump\n";
  ASSERT_EQ(::mkfifo((dir / "a_fifo").c_str(), 0600), 0);

  struct Case {
    const char* name;
    const char* error;  // nullptr: read
  };
  const Case cases[] = {
      {"ok.script", nullptr},
      {"a_directory", "cannot read the script: it is a directory"},
      {"a_fifo", "cannot read the script: it is a FIFO, not a regular file"},
      {"missing.script", "cannot read the script: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string text, error;
    const bool read = ReadScriptFile((dir / c.name).string(), text, error);
    if (c.error == nullptr) {
      EXPECT_TRUE(read) << c.name << ": " << error;
      EXPECT_EQ(text, "dump\n") << c.name;
    } else {
      EXPECT_FALSE(read) << c.name;
      EXPECT_EQ(error, c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace replay
