/*
 * Reads a recording whole, within a size limit, and writes one piece by piece straight to a
 * descriptor. CanCreate only looks, so it can be asked early; Create empties the file, and repeats
 * the checks because the path may have changed in between. A failed write ends the recording but
 * not the game.
 */
#include "app/session/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/session/recorded_program.h"
#include "hosts/common/diagnostics.h"
#include "tools/safe_files/file_error.h"
#include "tools/safe_files/input_file.h"

namespace session {

std::optional<recording::Recording> ReadRecordingFile(const std::filesystem::path& path,
                                                      std::string& problem) {
  const std::string name = path.string();
  safe_files::FileError error;
  const safe_files::InputFile file = safe_files::OpenInputFile(path, &error);
  if (!file) {
    problem = name + ": cannot read the recording: " + error.reason;
    return std::nullopt;
  }
  // The size is looked at before a byte is read: a huge file is not taken in.
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0) {
    problem = name + ": cannot read the recording: " + std::strerror(errno);
    return std::nullopt;
  }
  if (auto too_big = recording::SizeProblem(static_cast<uint64_t>(info.st_size))) {
    problem = name + ": " + *too_big;
    return std::nullopt;
  }
  std::string text;
  char buffer[1 << 14];
  for (;;) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
    // The limit is tested after each piece, so text never exceeds it by more than one buffer of
    // 16384 bytes.
    text.append(buffer, got);
    // A file that grows while it is read stops at the limit all the same.
    if (text.size() > recording::kMaxRecordingBytes) break;
    // A short count means the end of the file or an error; ferror below tells which.
    if (got < sizeof buffer) break;
  }
  if (std::ferror(file.get())) {
    problem = name + ": cannot read the recording: " + std::strerror(errno);
    return std::nullopt;
  }
  return ParseRecording(name, text, problem);
}

std::unique_ptr<RecordingFile> RecordingFile::Create(const std::filesystem::path& path,
                                                     std::string& problem) {
  struct stat info {};
  // lstat looks at a link itself, so a link is refused even if it leads to a regular file. A path
  // that does not exist passes, and open makes it.
  if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    problem =
        "cannot record to " + path.string() + ": " + safe_files::RefusalOf(info.st_mode).reason;
    return nullptr;
  }
  // No following a link put there meanwhile, and no waiting on a FIFO.
  const int fd = ::open(path.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot record to " + path.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // Asks the descriptor rather than the path, so the answer is about the file that was really
  // opened.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem =
        "cannot record to " + path.string() + ": " + safe_files::RefusalOf(info.st_mode).reason;
    ::close(fd);
    return nullptr;
  }
  // The new object takes over the descriptor, and its destructor closes it.
  return std::unique_ptr<RecordingFile>(new RecordingFile(path, fd));
}

// Leaves the file system untouched. The answer holds only for this moment, so Create can still
// fail after a true.
bool RecordingFile::CanCreate(const std::filesystem::path& path, std::string& problem) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) {
      problem =
          "cannot record to " + path.string() + ": " + safe_files::RefusalOf(info.st_mode).reason;
      return false;
    }
    if (::access(path.c_str(), W_OK) != 0) {
      problem = "cannot record to " + path.string() + ": " + std::strerror(errno);
      return false;
    }
    return true;
  }
  // Only ENOENT leaves open that the file could be made; a missing folder gives it too, and is
  // found by the stat below.
  if (errno != ENOENT) {
    problem = "cannot record to " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // A bare name such as "a.rec" has no parent path, so the current directory is tested.
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  int error = 0;
  if (::stat(folder.c_str(), &info) != 0) {
    error = errno;
  } else if (!S_ISDIR(info.st_mode)) {
    error = ENOTDIR;
  } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    error = errno;
  }
  if (error != 0) problem = "cannot record to " + path.string() + ": " + std::strerror(error);
  return error == 0;
}

RecordingFile::~RecordingFile() {
  ::close(fd_);
}

// failed_ stays set after the first error, so the message appears once and later calls do nothing.
void RecordingFile::Write(std::string_view text) {
  while (!failed_ && !text.empty()) {
    const ssize_t wrote = ::write(fd_, text.data(), text.size());
    // Nothing was written when a signal interrupts the call, so the same text is tried again.
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      failed_ = true;
      hosts::WriteDiagnostic("kwad: the recording to " + path_.string() +
                             " stopped: " + std::strerror(wrote < 0 ? errno : ENOSPC) + "\n");
      return;
    }
    // A write may take only part: if 4 of 10 bytes went out, the loop goes on with the other 6.
    text.remove_prefix(static_cast<size_t>(wrote));
  }
}

}  // namespace session
