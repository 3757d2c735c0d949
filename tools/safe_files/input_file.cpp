#include "tools/safe_files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace safe_files {

InputFile OpenInputFile(const std::filesystem::path& path, FileError* error) {
  // A look first, so that a device is not even opened (opening some has
  // effects); the fstat below decides, should the path change in between.
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    *error = RefusalOf(info.st_mode);
    return nullptr;
  }
  // Non-blocking, so that a FIFO put there meanwhile opens at once.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = SystemError(errno);
    return nullptr;
  }
  const bool looked = ::fstat(fd, &info) == 0;
  if (!looked || !S_ISREG(info.st_mode)) {
    *error = looked ? RefusalOf(info.st_mode) : SystemError(errno);
    ::close(fd);
    return nullptr;
  }
  InputFile file(::fdopen(fd, "rb"));
  if (!file) {
    *error = SystemError(errno);
    ::close(fd);
  }
  return file;
}

std::optional<std::vector<uint8_t>> ReadInputFile(const std::filesystem::path& path,
                                                  FileError* error) {
  const InputFile file = OpenInputFile(path, error);
  if (!file) return std::nullopt;
  std::vector<uint8_t> bytes;
  uint8_t buffer[1 << 14];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    bytes.insert(bytes.end(), buffer, buffer + got);
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    *error = SystemError(errno);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace safe_files
