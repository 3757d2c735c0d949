/*
 * Creates a small directory tree on disk and opens names in it through Files, checking the status
 * each open returns and, where it succeeds, the bytes read back. The fixture builds a fresh tree
 * before each test, so one that creates or locks a file cannot affect another. The lock and FIFO
 * tests use system calls to put a file into a state that the open must then report.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pc/files.h"
#include "tests/support/temp_dir.h"

namespace pc {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "Pics");
    Write("RED.img", "red");
    Write("Pics/Logo.IMG", "logo");
  }

  void Write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }

  // Makes a single read of at most 64 bytes, so it suits the few-byte contents written here. An
  // empty file gives "", which stays distinct from a failed read.
  std::string ReadAll(OpenResult& opened) {
    uint8_t buffer[64];
    const auto got = opened.file.Read(buffer);
    return got ? std::string(buffer, buffer + *got) : "<read failed>";
  }

  test_support::TempDir scratch_;
  // Initialised from scratch_, so it must be declared after it: members are constructed in
  // declaration order.
  const fs::path dir_ = scratch_.path();
};

// Backslash separates parts as slash does, and "." and ".." are followed: "./Pics/../red.img"
// comes back to RED.img in the top directory.
TEST_F(FilesTest, NamesAreMatchedWithoutRegardToCaseInEveryPart) {
  const Files files(dir_);
  const struct {
    const char* name;
    const char* content;
  } cases[] = {{"RED.img", "red"},        {"red.IMG", "red"},         {"Red.Img", "red"},
               {"pics/logo.img", "logo"}, {"PICS\\LOGO.IMG", "logo"}, {"./Pics/../red.img", "red"}};
  for (const auto& c : cases) {
    OpenResult opened = files.Open(c.name, OpenMode::kRead);
    ASSERT_EQ(opened.status, OpenStatus::kOk) << c.name;
    EXPECT_EQ(ReadAll(opened), c.content) << c.name;
  }
}

TEST_F(FilesTest, FailuresSayWhatWentWrong) {
  const Files files(dir_);
  const struct {
    const char* name;
    OpenMode mode;
    OpenStatus status;
  } cases[] = {
      {"", OpenMode::kRead, OpenStatus::kBadName},
      {"Pics/", OpenMode::kRead, OpenStatus::kBadName},
      {"missing.img", OpenMode::kRead, OpenStatus::kNotFound},
      {"nodir/RED.img", OpenMode::kRead, OpenStatus::kPathNotFound},
      {"RED.img/x", OpenMode::kRead, OpenStatus::kPathNotFound},
      {"pics", OpenMode::kRead, OpenStatus::kDenied},
      {"RED.img", OpenMode::kCreate, OpenStatus::kOther},  // exists already
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files.Open(c.name, c.mode).status, c.status) << '"' << c.name << '"';
  }
}

TEST_F(FilesTest, CreateMakesAnEmptyFileUnderTheGivenName) {
  const Files files(dir_);
  OpenResult created = files.Open("system1.fnt", OpenMode::kCreate);
  ASSERT_EQ(created.status, OpenStatus::kOk);
  EXPECT_EQ(ReadAll(created), "");
  EXPECT_TRUE(fs::exists(dir_ / "system1.fnt"));
  EXPECT_EQ(fs::file_size(dir_ / "system1.fnt"), 0u);
}

TEST_F(FilesTest, AFileLockedByAnotherProgramIsRefused) {
  const Files files(dir_);
  const int other = ::open((dir_ / "RED.img").c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  // An flock lock belongs to the open file description, so a second open in the same process still
  // conflicts with it. Closing the descriptor releases it.
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  EXPECT_EQ(files.Open("red.img", OpenMode::kRead).status, OpenStatus::kLocked);
  ::close(other);
  EXPECT_EQ(files.Open("red.img", OpenMode::kRead).status, OpenStatus::kOk);
}

TEST_F(FilesTest, AFifoIsRefusedInsteadOfHangingTheOpen) {
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.img").c_str(), 0600), 0);
  EXPECT_EQ(Files(dir_).Open("pipe.img", OpenMode::kRead).status, OpenStatus::kDenied);
}

}  // namespace
}  // namespace pc
