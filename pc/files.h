#pragma once
// Files of the current directory, found without regard to letter case; a name
// with directory parts resolves each part the same way. Callers map the
// outcome of an open to their own error numbers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace pc {

enum class OpenMode { kRead, kReadWrite, kWrite, kCreate /* new, empty, read-write */ };

enum class OpenStatus {
  kOk,
  kBadName,       // empty name
  kPathNotFound,  // a directory of the name does not exist
  kNotFound,      // the file does not exist
  kLocked,        // in use by another program
  kDenied,        // access refused
  kNoRoom,        // no room for a new directory entry
  kOther,
};

// An open file; closes itself.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  bool is_open() const { return fd_ >= 0; }
  void Close();

  // Reads up to out.size() bytes, stopping early only at the end of the file.
  // Returns the count read, or nullopt when a read fails (errno kept in
  // last_error()).
  std::optional<std::size_t> Read(std::span<uint8_t> out);
  int last_error() const { return last_error_; }

 private:
  int fd_ = -1;
  int last_error_ = 0;
};

struct OpenResult {
  OpenStatus status = OpenStatus::kOther;
  int os_error = 0;  // errno of the failing call, 0 when none
  File file;
};

class Files {
 public:
  explicit Files(std::filesystem::path directory = ".") : directory_(std::move(directory)) {}

  OpenResult Open(std::string_view name, OpenMode mode) const;

  // The path a name resolves to, each part matched without regard to case;
  // the last part is kept as given when no entry matches it. kOk, kBadName,
  // or kPathNotFound.
  OpenStatus Resolve(std::string_view name, std::filesystem::path& out) const;

  const std::filesystem::path& directory() const { return directory_; }

  // Lookups so far, each open's included: the PC tells by it whether the
  // program went to the files.
  uint64_t lookups() const { return lookups_; }

 private:
  std::filesystem::path directory_;
  // Counted in const lookups: a count of uses, no state of the files.
  mutable uint64_t lookups_ = 0;
};

}  // namespace pc
