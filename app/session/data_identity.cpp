#include "app/session/data_identity.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "data/files.h"
#include "pc/digest.h"

namespace session {

namespace {

// Bigger than any picture the game can show; more is read as "too big".
constexpr size_t kMostBytes = size_t{1} << 20;

void AddFile(const pc::Files& files, std::string_view name, pc::Digest& digest) {
  digest.Add(name);
  std::filesystem::path path;
  std::error_code error;
  // Only a regular file is read: a FIFO's open would wait for a writer.
  if (files.Resolve(name, path) != pc::OpenStatus::kOk ||
      !std::filesystem::is_regular_file(path, error)) {
    digest.Add(std::string_view("(missing)"));
    return;
  }
  pc::OpenResult opened = files.Open(name, pc::OpenMode::kRead);
  if (opened.status != pc::OpenStatus::kOk) {
    digest.Add(std::string_view("(unreadable)"));
    return;
  }
  std::array<uint8_t, 8192> buffer;
  size_t total = 0;
  while (total <= kMostBytes) {
    const auto got = opened.file.Read(buffer);
    if (!got) {
      digest.Add(std::string_view("(unreadable)"));
      return;
    }
    if (*got == 0) break;
    digest.Add(std::span<const uint8_t>(buffer.data(), *got));
    total += *got;
  }
  digest.Add(uint64_t{total});
}

}  // namespace

std::string DataIdentity(const pc::Files& files) {
  pc::Digest digest;
  for (const std::string_view name : data::kPictureFiles) AddFile(files, name, digest);
  AddFile(files, data::kFontFile, digest);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest.value()));
  return text;
}

}  // namespace session
