#pragma once
// Recordings as files: read whole and checked before anything runs, and
// written line by line as a session goes.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/recording/recording_format.h"

namespace session {

// The recording in the file, or nullopt with one line in `problem` naming
// the file, the line and what is wrong ("FILE:LINE: ..."). Only a regular
// file no bigger than a recording can be is read.
std::optional<recording::Recording> ReadRecordingFile(const std::filesystem::path& path,
                                                      std::string& problem);

// A file a session is recorded into, written as it goes: each piece of
// text is in the file once Write returns. A failed write is told once (on
// stderr, naming the file) and ends the recording; the game goes on.
class RecordingFile {
 public:
  // Creates or empties the file; a path that is not free or a regular file
  // (a directory, a device, a FIFO, a symbolic link) is refused. Null with
  // the reason in `problem`.
  static std::unique_ptr<RecordingFile> Create(const std::filesystem::path& path,
                                               std::string& problem);
  // Whether Create would take the path, looked at without touching it: free
  // or a regular file, in a folder that is there and may be written.
  static bool CanCreate(const std::filesystem::path& path, std::string& problem);
  ~RecordingFile();
  RecordingFile(const RecordingFile&) = delete;
  RecordingFile& operator=(const RecordingFile&) = delete;

  void Write(std::string_view text);
  bool failed() const { return failed_; }

 private:
  RecordingFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  std::filesystem::path path_;
  int fd_;
  bool failed_ = false;
};

}  // namespace session
