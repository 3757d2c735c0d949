/*
 * Gives the process one temporary directory, made by the first call to ScratchDir() and deleted by
 * an exit handler. WriteScratchFile and ScratchDataDir both reach it through ScratchDir(), so
 * callers need no set order.
 */
#include "fuzz/scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "fuzz/check.h"

namespace kwad_fuzz {
namespace {

std::filesystem::path MakeScratchDir() {
  // mkdtemp replaces the six X's in place, so the string must be writable and holds the real path
  // afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "kwad_fuzz_XXXXXX").string();
  KWAD_FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "cannot make the scratch directory");
  return pattern;
}

void RemoveScratchDir() {
  // With an error code remove_all reports failure instead of throwing; an exception leaving an
  // exit handler would terminate the process.
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDir(), ignored);
}

}  // namespace

const std::filesystem::path& ScratchDir() {
  // Never destroyed, so the removal at exit can still read it.
  static const auto* dir = [] {
    auto* made = new std::filesystem::path(MakeScratchDir());
    std::atexit(RemoveScratchDir);
    return made;
  }();
  return *dir;
}

std::filesystem::path WriteScratchFile(std::string_view name, std::span<const uint8_t> bytes) {
  const std::filesystem::path path = ScratchDir() / name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close(), which flushes, so one check covers a failed open, write or flush.
  KWAD_FUZZ_CHECK(static_cast<bool>(out), "cannot write a scratch file");
  return path;
}

const std::filesystem::path& ScratchDataDir() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path copy = ScratchDir() / "data";
    std::filesystem::create_directories(copy);
    for (const auto& entry : std::filesystem::directory_iterator(KWAD_DATA_DIR)) {
      if (entry.is_regular_file()) {
        std::filesystem::copy_file(entry.path(), copy / entry.path().filename());
      }
    }
    return copy;
  }();
  return dir;
}

}  // namespace kwad_fuzz
