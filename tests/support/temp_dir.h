#pragma once
// A fresh directory of its own for one test, removed with everything in it
// when the test is done.

#include <filesystem>
#include <string>

namespace test_support {

class TempDir {
 public:
  // Empty.
  TempDir();
  // Holding a copy of the regular files of `source` (not its subfolders), so
  // a test can change or delete them without touching the originals.
  explicit TempDir(const std::filesystem::path& source);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
