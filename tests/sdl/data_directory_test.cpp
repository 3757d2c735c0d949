#include "app/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* d : {"here", "bin-share", "configured"}) fs::create_directories(root_ / d);
  }
  void Touch(const fs::path& p) { std::ofstream(p) << "x"; }
  fs::path Dir(const char* d) const { return root_ / d; }

  test_support::TempDir scratch_;
  const fs::path root_ = scratch_.path();
};

TEST_F(DataDirectoryTest, PrefersTheCurrentDirectoryThenTheInstalledOnes) {
  std::vector<fs::path> installed = {fs::path(), Dir("bin-share"), Dir("configured")};
  // Nothing anywhere: stay, and the game reports what is missing.
  EXPECT_EQ(ChooseDataDirectory(Dir("here"), installed), Dir("here"));
  // An install found without regard to letter case.
  Touch(Dir("configured") / "red.IMG");
  EXPECT_EQ(ChooseDataDirectory(Dir("here"), installed), Dir("configured"));
  Touch(Dir("bin-share") / "system1.fnt");
  EXPECT_EQ(ChooseDataDirectory(Dir("here"), installed), Dir("bin-share"));
  // Any one of the files in the current directory keeps it, so a partial
  // copy gets the honest report rather than someone else's data.
  Touch(Dir("here") / "BLANK.img");
  EXPECT_EQ(ChooseDataDirectory(Dir("here"), installed), Dir("here"));
}

TEST_F(DataDirectoryTest, OtherFilesAndDirectoriesDoNotCount) {
  Touch(Dir("here") / "notes.txt");
  fs::create_directories(Dir("here") / "RED.img");  // a directory of that name
  EXPECT_FALSE(HoldsGameData(Dir("here")));
  EXPECT_FALSE(HoldsGameData(root_ / "absent"));
}

}  // namespace
}  // namespace app
