#include "tools/safe_files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace safe_files {
namespace {

// A fresh name in the target's folder, so the rename stays on one file system.
std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
  static std::atomic<int> counter{0};
  // Built by appending: g++ 12 gives a false -Wrestrict for "." + string.
  std::string name(1, '.');
  name += target.filename().string();
  name += ".tmp";
  name += std::to_string(getpid());
  name += '-';
  name += std::to_string(counter++);
  std::filesystem::path temp = target;
  temp.replace_filename(name);
  return temp;
}

bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(done));
  }
  return true;
}

}  // namespace

bool CheckOutputPath(const std::filesystem::path& target, FileError* error) {
  struct stat info {};
  // lstat: a link is judged as itself, not as what it points to.
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return true;
    *error = SystemError(errno);
    return false;
  }
  if (S_ISREG(info.st_mode)) return true;
  *error = RefusalOf(info.st_mode);
  return false;
}

bool WriteOutputFile(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                     FileError* error) {
  if (!CheckOutputPath(target, error)) return false;
  const std::filesystem::path temp = TempPathBeside(target);
  // O_EXCL: a new file of our own, never something already at that name.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = SystemError(errno);
    return false;
  }
  int failure = WriteAll(fd, bytes) ? 0 : errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && std::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
  if (failure == 0) return true;
  *error = SystemError(failure);
  ::unlink(temp.c_str());
  return false;
}

}  // namespace safe_files
