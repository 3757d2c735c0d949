#pragma once
// Why a file a tool was given could not be read or written.

#include <sys/types.h>

#include <string>

namespace safe_files {

struct FileError {
  // The path names something other than a regular file (a directory, a
  // device, a FIFO, a socket, a link): the tool was given the wrong thing,
  // so it refuses as it refuses bad usage.
  bool refused = false;
  // In words, without the path: "it is a FIFO, not a regular file", or the
  // system's text ("No such file or directory").
  std::string reason;
};

// The refusal of a file of this type (st_mode): "it is a directory",
// "it is a character device, not a regular file", ...
FileError RefusalOf(mode_t mode);

// The system's text for an error number.
FileError SystemError(int error_number);

}  // namespace safe_files
