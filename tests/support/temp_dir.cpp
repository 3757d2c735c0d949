#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

namespace test_support {

namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp picks a name no other test or process holds, even one left over
  // from a crashed run.
  std::string pattern = (fs::temp_directory_path() / "kwad-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a directory like " + pattern);
  }
  path_ = pattern;
  // Open to others for reading, as a directory made the ordinary way is, so
  // a check run as an ordinary user (not root) can still reach its files.
  fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
}

TempDir::TempDir(const fs::path& source) : TempDir() {
  for (const auto& entry : fs::directory_iterator(source)) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), path_ / entry.path().filename());
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  // Give back any permission a test took away, so everything can be removed;
  // a link is left alone, as its target may lie outside.
  for (fs::recursive_directory_iterator it(path_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    if (!it->is_symlink(ignored)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ec);
}

}  // namespace test_support
