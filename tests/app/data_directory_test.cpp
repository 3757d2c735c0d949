/*
 * Builds small directory trees in scratch folders and checks how the game's data directory is
 * found. A list of candidate places is made from the current directory, the program's path and the
 * build layout, and the first one holding a picture file is chosen. The tests take these steps one
 * at a time, along with the path test that decides whether a program runs from its build tree, and
 * the message for when no place has data.
 */
#include "app/data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/temp_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using test_support::WriteText;

// An install prefix, a configured install, a build tree beside its source
// tree, and a directory to start in, all under one scratch folder.
class DataDirectoryTest : public ::testing::Test {
 protected:
  // Makes the directories but puts no files in them, so no place holds data until a test writes
  // some.
  DataDirectoryTest() {
    for (const char* d :
         {"here", "prefix/bin", "prefix/share/rolo-plumo", "configured", "build", "src/data"}) {
      fs::create_directories(root_ / d);
    }
  }
  fs::path At(const std::string& d) const { return root_ / d; }
  // The order is the configured install, the build tree, then the source data.
  BuildLayout Layout() const { return {At("configured"), At("build"), At("src/data")}; }

  // Must stay declared before root_, which is initialised from it: members are set up in
  // declaration order, and the constructor body then uses root_. Its lifetime also spans the whole
  // test.
  test_support::TempDir scratch_;
  const fs::path root_ = scratch_.path();
};

// One picture is enough and letter case is ignored, but the name must be one of the game's:
// RED.png does not count.
TEST_F(DataDirectoryTest, AnyPictureMarksTheDataButTheFontAloneDoesNot) {
  const struct {
    const char* what;
    std::vector<const char*> files;
    bool holds;
  } cases[] = {
      {"nothing", {}, false},
      {"other files", {"notes.txt", "RED.png"}, false},
      // What the game leaves behind where it ran without its data.
      {"only the font", {"system1.fnt"}, false},
      {"one picture", {"BLANK.img"}, true},
      {"a picture in other letter case", {"red.IMG"}, true},
      {"all but the font",
       {"window.img", "CURSOR.img", "zuzulogo.img", "RED.img", "BLUE.img", "GREEN.img",
        "YELLOW.img", "BLANK.img"},
       true},
  };
  for (const auto& c : cases) {
    // A new directory for each row, so that files from one row cannot make the next one pass.
    test_support::TempDir dir;
    for (const char* f : c.files) WriteText(dir / f, "x");
    EXPECT_EQ(HoldsGameData(dir.path()), c.holds) << c.what;
  }
  fs::create_directories(At("here") / "RED.img");  // a directory of that name
  EXPECT_FALSE(HoldsGameData(At("here")));
  // A directory that does not exist is answered with false, not with an exception.
  EXPECT_FALSE(HoldsGameData(At("absent")));
}

// Each row says which places get data and where the program lies. The source data is reachable
// only for a program inside the build tree, at whatever depth, so prefix/bin/kwad finds nothing
// when only src/data is filled.
TEST_F(DataDirectoryTest, ChoosesTheFirstPlaceWithDataInOrder) {
  const struct {
    const char* what;
    std::vector<const char*> with_data;
    const char* exe;
    std::optional<const char*> chosen;
  } cases[] = {
      {"the current directory first",
       {"here", "prefix/share/rolo-plumo", "configured", "src/data"},
       "build/kwad",
       "here"},
      {"beside the program before the configured install",
       {"prefix/share/rolo-plumo", "configured", "src/data"},
       "prefix/bin/kwad",
       "prefix/share/rolo-plumo"},
      {"the configured install", {"configured", "src/data"}, "prefix/bin/kwad", "configured"},
      {"installed data before the source tree",
       {"configured", "src/data"},
       "build/kwad",
       "configured"},
      {"a program in its build tree falls back on the source data",
       {"src/data"},
       "build/kwad",
       "src/data"},
      {"also from deeper in the build tree", {"src/data"}, "build/Release/kwad", "src/data"},
      {"an installed program never reads the source tree",
       {"src/data"},
       "prefix/bin/kwad",
       std::nullopt},
      {"nothing anywhere", {}, "build/kwad", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own tree, apart from the fixture's, because data written for an earlier
    // row would change the choice.
    test_support::TempDir scratch;
    const fs::path top = scratch.path();
    // All the places exist in every row, with or without data, so the choice has to rest on what
    // they hold and not on whether they exist.
    for (const char* d : {"here", "prefix/bin", "prefix/share/rolo-plumo", "configured",
                          "build/Release", "src/data"}) {
      fs::create_directories(top / d);
    }
    for (const char* d : c.with_data) WriteText(top / d / "RED.img", "x");
    const BuildLayout layout{top / "configured", top / "build", top / "src/data"};
    // The place beside the program is share/rolo-plumo next to the folder the program is in:
    // prefix/bin/kwad gives prefix/share/rolo-plumo, and build/kwad gives share/rolo-plumo
    // directly under top, which is not created here.
    const auto candidates = DataDirectoryCandidates(top / "here", top / c.exe, layout);
    const std::optional<fs::path> chosen = ChooseDataDirectory(candidates);
    if (c.chosen) {
      EXPECT_EQ(chosen, top / *c.chosen);
    } else {
      EXPECT_EQ(chosen, std::nullopt);
    }
  }
}

// Places are compared by where they lead, and the first spelling is the one kept. In the second
// case configured is dropped as a repeat of the current directory, while share/rolo-plumo stays in
// the list though it does not exist. Without a known program, neither the place beside it nor the
// source data can be offered.
TEST_F(DataDirectoryTest, CandidatesLeaveOutUnknownPlacesAndRepeats) {
  // Installed where it was configured for: beside the program is the same place.
  const BuildLayout layout{At("prefix/share/rolo-plumo"), At("build"), At("src/data")};
  EXPECT_EQ(DataDirectoryCandidates(At("here"), At("prefix/bin/kwad"), layout),
            (std::vector<fs::path>{At("here"), At("prefix/share/rolo-plumo")}));
  // Started from the data directory itself, through a different spelling.
  EXPECT_EQ(DataDirectoryCandidates(At("configured/../configured/"), At("build/kwad"), Layout()),
            (std::vector<fs::path>{At("configured/../configured/"), At("share/rolo-plumo"),
                                   At("src/data")}));
  // No current directory (it was removed) and no known executable.
  EXPECT_EQ(DataDirectoryCandidates(fs::path(), fs::path(), Layout()),
            (std::vector<fs::path>{At("configured")}));
}

// Inside means strictly below: a directory does not lie inside itself. Dots and links are resolved
// on both sides, so build/../prefix/bin/kwad is outside build, and a link to build serves as
// either the path or the directory.
TEST_F(DataDirectoryTest, LiesInsideTakesWholeNamesAndResolvesLinks) {
  // The sibling whose name begins with build has to exist, as has the link, so that the rows test
  // real paths.
  fs::create_directories(At("build2"));
  fs::create_directory_symlink(At("build"), At("link-to-build"));
  const struct {
    const char* file;
    const char* directory;
    bool inside;
  } cases[] = {
      {"build/kwad", "build", true},
      {"build/a/b/kwad", "build/", true},
      {"build2/kwad", "build", false},  // a name that only starts the same
      {"build", "build", false},
      {"prefix/bin/kwad", "build", false},
      {"build/../prefix/bin/kwad", "build", false},
      {"link-to-build/kwad", "build", true},
      {"build/kwad", "link-to-build", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LiesInside(At(c.file), At(c.directory)), c.inside) << c.file << " in " << c.directory;
  }
  // An unconfigured build tree holds nothing.
  EXPECT_FALSE(LiesInside(At("build/kwad"), fs::path()));
  // An unknown program path lies inside nothing, which keeps the source data out of reach for it.
  EXPECT_FALSE(LiesInside(fs::path(), At("build")));
}

// The places appear as given, joined by a comma and a space, with no newline at the end.
TEST(NoDataMessage, NamesEveryPlaceInOrder) {
  const std::vector<fs::path> looked = {"/home/a", "/opt/kwad/share/rolo-plumo",
                                        "/usr/local/share/rolo-plumo"};
  EXPECT_EQ(NoDataMessage(looked),
            "kwad: cannot find the game's data files (looked in /home/a, "
            "/opt/kwad/share/rolo-plumo, /usr/local/share/rolo-plumo)");
}

}  // namespace
}  // namespace app
