/*
 * Creates files that are not plain ones, for tests of how code treats them, and describes what
 * stands at a path. Creation returns the path to use, or nothing where the system refuses, so that
 * a caller can tell a missing facility from a failed test. Some filesystem calls here throw on
 * errors instead of returning nothing.
 */
#include "tests/support/odd_files.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/files.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

bool MakeSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its closing zero must both fit in sun_path, so a path exactly as long as the
  // array is already refused; this bounds the copy below.
  if (path.string().size() >= sizeof address.sun_path) return false;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // Binding is what creates the socket's file; it stays after the descriptor is closed.
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

}  // namespace

std::optional<fs::path> MakeOddFile(OddFile kind, const fs::path& path) {
  switch (kind) {
    case OddFile::kFifo:
      if (::mkfifo(path.c_str(), 0600) == 0) return path;
      break;
    case OddFile::kDirectory:
      // False when the directory already exists, which ends in no result.
      if (fs::create_directory(path)) return path;
      break;
    case OddFile::kSocket:
      if (MakeSocket(path)) return path;
      break;
    case OddFile::kCharacterDevice:
      // Making a device node needs privileges, so other users get the system's null device. The
      // caller must use the returned path, not the one it passed.
      if (::geteuid() != 0) return fs::path("/dev/null");
      // On Linux, character device 1:3 is the null device, so both branches give the same kind of
      // file.
      if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) return path;
      break;
    case OddFile::kLinkToFile: {
      fs::path target = path;
      // Appends to the name without a separator: "a" becomes "a.target" beside it.
      target += ".target";
      WriteText(target, "the link's target\n");
      // The bare file name is resolved from the link's own directory, so the pair still works if
      // that directory is moved.
      fs::create_symlink(target.filename(), path);
      return path;
    }
    case OddFile::kDanglingLink:
      fs::create_symlink("nowhere", path);
      return path;
  }
  return std::nullopt;
}

std::string DescribeFile(const fs::path& path) {
  struct stat info {};
  // lstat does not follow links, so a link is described as itself and a dangling one is not taken
  // for nothing.
  if (::lstat(path.c_str(), &info) != 0) return "nothing";
  if (S_ISREG(info.st_mode)) return "regular file of " + std::to_string(info.st_size) + " bytes";
  if (S_ISDIR(info.st_mode)) return "directory";
  if (S_ISFIFO(info.st_mode)) return "FIFO";
  if (S_ISSOCK(info.st_mode)) return "socket";
  if (S_ISLNK(info.st_mode)) return "link to " + fs::read_symlink(path).string();
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
    return std::string(S_ISCHR(info.st_mode) ? "character" : "block") + " device " +
           std::to_string(major(info.st_rdev)) + ":" + std::to_string(minor(info.st_rdev));
  }
  return "something else";
}

}  // namespace test_support
