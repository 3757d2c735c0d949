#pragma once
// Things at a path that are not regular files, made in a test's own folder,
// for the tools to refuse: a device a broken tool could replace or write
// into without harm, a FIFO, a link, ...

#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

enum class OddFile {
  kFifo,
  kDirectory,
  kSocket,
  kCharacterDevice,  // a null device
  kLinkToFile,       // a link to a regular file beside it, "<name>.target"
  kDanglingLink,
};

// Each kind, with what the tools say of it when they refuse it.
struct OddFileCase {
  const char* what;
  OddFile kind;
  const char* reason;
};
inline constexpr OddFileCase kOddFiles[] = {
    {"a FIFO", OddFile::kFifo, "it is a FIFO, not a regular file"},
    {"a socket", OddFile::kSocket, "it is a socket, not a regular file"},
    {"a directory", OddFile::kDirectory, "it is a directory"},
    {"a null device", OddFile::kCharacterDevice, "it is a character device, not a regular file"},
    {"a link to a file", OddFile::kLinkToFile, "it is a symbolic link, not a regular file"},
    {"a dangling link", OddFile::kDanglingLink, "it is a symbolic link, not a regular file"},
};

// Makes one at `path` and returns the path to give a tool: `path` itself,
// except a character device, which needs root to make: for anyone else it
// is /dev/null, which only root could replace. nullopt when it cannot be
// made safely (root without the right to make devices).
std::optional<std::filesystem::path> MakeOddFile(OddFile kind, const std::filesystem::path& path);

// What is at the path, without following a link: "FIFO", "directory",
// "character device 1:3", "link to X", "regular file of N bytes", ... so a
// test can see it was left as it was.
std::string DescribeFile(const std::filesystem::path& path);

}  // namespace test_support
