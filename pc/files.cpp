/*
 * Finds files by DOS-style names on a POSIX file system and opens them as regular files only. Open
 * first has Resolve turn the name into a real path, matching each part without regard to case,
 * then opens it, checks what was opened and takes a shared lock. Failures come back as an
 * OpenStatus with the system's error number, or 0 when the name itself was refused.
 */
#include "pc/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace pc {

namespace fs = std::filesystem;

File& File::operator=(File&& other) noexcept {
  // Without this test, assigning a file to itself would close it.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Marks the file closed, so a second Close does nothing rather than closing a descriptor number
  // since reused.
  fd_ = -1;
}

// Loops because one read may return fewer bytes than asked. A count below out.size() therefore
// means the file ended; on an error the count is dropped, though part of `out` may already be
// overwritten.
std::optional<std::size_t> File::Read(std::span<uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::read(fd_, out.data() + done, out.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      last_error_ = errno;
      return std::nullopt;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Folds ASCII letters only, so the result does not depend on the locale and bytes above
           // 127 must match exactly.
           auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

// The entry of `dir` named `part`: the exact name when it exists, else the
// first (in sorted order, so the choice is stable) that matches ignoring case.
std::optional<fs::path> FindEntry(const fs::path& dir, const std::string& part, bool want_dir) {
  std::error_code ec;
  const fs::path exact = dir / part;
  if (fs::exists(exact, ec) && (!want_dir || fs::is_directory(exact, ec))) return exact;
  std::vector<std::string> matches;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!SameIgnoringCase(name, part)) continue;
    if (want_dir && !it->is_directory(ec)) continue;
    matches.push_back(name);
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  return dir / matches.front();
}

// Groups errors by what the caller can report. EEXIST, from creating a file that is already there,
// falls to kOther.
OpenStatus StatusOf(int error) {
  switch (error) {
    case ENOENT:
      return OpenStatus::kNotFound;
    case ENOTDIR:
      return OpenStatus::kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return OpenStatus::kDenied;
    case ETXTBSY:
    case EBUSY:
    case EWOULDBLOCK:
      return OpenStatus::kLocked;
    case ENOSPC:
    case EDQUOT:
    case EMFILE:
    case ENFILE:
      return OpenStatus::kNoRoom;
    case ENAMETOOLONG:
      return OpenStatus::kBadName;
    default:
      return OpenStatus::kOther;
  }
}

OpenResult Failure(OpenStatus status, int error) {
  OpenResult result;
  result.status = status;
  result.os_error = error;
  return result;
}

}  // namespace

// Walks every part but the last as a directory, from the root or from directory_. "art\a.pic"
// looks for a directory "art" in any case, then for "a.pic" inside it. A name that is empty or
// ends in a separator is a bad name.
OpenStatus Files::Resolve(std::string_view name, fs::path& out) const {
  ++lookups_;
  if (name.empty()) return OpenStatus::kBadName;
  // DOS names may use either separator.
  std::vector<std::string> parts(1);
  for (char c : name) {
    if (c == '/' || c == '\\') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  if (parts.back().empty()) return OpenStatus::kBadName;
  fs::path at = (name.front() == '/' || name.front() == '\\') ? fs::path("/") : directory_;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at /= "..";
      continue;
    }
    const auto found = FindEntry(at, part, /*want_dir=*/true);
    if (!found) return OpenStatus::kPathNotFound;
    at = *found;
  }
  std::error_code ec;
  if (!fs::is_directory(at, ec)) return OpenStatus::kPathNotFound;
  const auto found = FindEntry(at, parts.back(), /*want_dir=*/false);
  // A missing last part is no failure here: the name is kept as typed, so kCreate can make it and
  // the other modes get ENOENT from the open itself.
  out = found ? *found : at / parts.back();
  return OpenStatus::kOk;
}

OpenResult Files::Open(std::string_view name, OpenMode mode) const {
  fs::path path;
  if (const OpenStatus status = Resolve(name, path); status != OpenStatus::kOk) {
    return Failure(status, 0);
  }
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // non-blocking so a FIFO cannot hang the open
  switch (mode) {
    case OpenMode::kRead:
      flags |= O_RDONLY;
      break;
    case OpenMode::kReadWrite:
      flags |= O_RDWR;
      break;
    case OpenMode::kWrite:
      flags |= O_WRONLY;
      break;
    case OpenMode::kCreate:
      // O_EXCL refuses an existing file, and since Resolve ignores case, creating "SAVE" beside
      // "save" is refused too.
      flags |= O_RDWR | O_CREAT | O_EXCL;
      break;
  }
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return Failure(StatusOf(errno), errno);
  File file(fd);
  struct stat info {};
  // Checks the descriptor rather than the path, so the answer is about the very file opened, even
  // if the name has changed hands since.
  if (::fstat(fd, &info) != 0) return Failure(OpenStatus::kOther, errno);
  // A directory opens without error for reading, so it is turned away here with the EISDIR that
  // opening it for writing would give.
  if (S_ISDIR(info.st_mode)) return Failure(OpenStatus::kDenied, EISDIR);
  if (!S_ISREG(info.st_mode)) return Failure(OpenStatus::kDenied, EINVAL);
  // Another program holding a lock on the file keeps us out, as DOS sharing would.
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    // Only a conflicting lock refuses the file; if flock fails for another reason, such as a file
    // system without locks, the open goes on.
    return Failure(OpenStatus::kLocked, EWOULDBLOCK);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  OpenResult result;
  result.status = OpenStatus::kOk;
  result.file = std::move(file);
  return result;
}

}  // namespace pc
