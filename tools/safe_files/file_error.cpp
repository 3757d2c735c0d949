/*
 * Builds the two sorts of FileError: a wrong file type is marked refused, a system error is not.
 */
#include "tools/safe_files/file_error.h"

#include <sys/stat.h>

#include <system_error>

namespace safe_files {

FileError RefusalOf(mode_t mode) {
  if (S_ISDIR(mode)) return {true, "it is a directory"};
  const char* kind = S_ISFIFO(mode)   ? "a FIFO"
                     : S_ISCHR(mode)  ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                     : S_ISLNK(mode)  ? "a symbolic link"
                                      : nullptr;
  // A regular file's mode would end up here too, so callers test S_ISREG before asking for a
  // refusal.
  if (kind == nullptr) return {true, "it is not a regular file"};
  return {true, std::string("it is ") + kind + ", not a regular file"};
}

FileError SystemError(int error_number) {
  return {false, std::generic_category().message(error_number)};
}

}  // namespace safe_files
