/*
 * Reads a whole file into memory, and replaces a file without exposing a partly written one. A
 * write takes a fresh name from TempPathBeside, fills and closes that file, then lets
 * CommitTempFile rename it over the target. Failures come back as nullopt or false with a message
 * in `error`, which is written without a null test.
 */
#include "tools/make_data/file_io.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace make_data {

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::filesystem::path& path,
                                                  std::string* error) {
  std::error_code code;
  // Opening a directory as a stream can succeed on Linux and fail only at the first read, so it is
  // tested for here.
  if (std::filesystem::is_directory(path, code)) {
    *error = "cannot read " + path.string() + ": it is a directory";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "cannot read " + path.string();
    return std::nullopt;
  }
  return bytes;
}

std::filesystem::path TempPathBeside(const std::filesystem::path& target) {
  // The counter separates names within one process and the process id separates processes: RED.img
  // in process 412 first becomes .RED.img.tmp412-0.
  static std::atomic<int> counter{0};
  // Built by appending: g++ 12 gives a false -Wrestrict for "." + string.
  std::string name(1, '.');
  name += target.filename().string();
  name += ".tmp";
  name += std::to_string(getpid());
  name += '-';
  name += std::to_string(counter++);
  // Keeping the target's folder keeps both names on one file system, which rename needs.
  std::filesystem::path temp = target;
  temp.replace_filename(name);
  return temp;
}

bool CommitTempFile(const std::filesystem::path& temp, const std::filesystem::path& target,
                    std::string* error) {
  std::error_code code;
  std::filesystem::rename(temp, target, code);
  if (code) {
    *error = "cannot write " + target.string() + ": " + code.message();
    std::filesystem::remove(temp, code);
    return false;
  }
  return true;
}

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const uint8_t> bytes,
                         std::string* error) {
  const std::filesystem::path temp = TempPathBeside(target);
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot write " + target.string() + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may show only here; it runs even after a short
  // write.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    *error = "cannot write " + target.string() + ": " + std::strerror(errno);
    std::error_code code;
    std::filesystem::remove(temp, code);
    return false;
  }
  return CommitTempFile(temp, target, error);
}

}  // namespace make_data
