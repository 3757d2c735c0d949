#include "app/data_directory.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "data/files.h"
#include "pc/files.h"

#ifndef KWAD_INSTALL_DATADIR
#define KWAD_INSTALL_DATADIR "/usr/local/share/rolo-plumo"
#endif
// Without a build tree of its own (these come from the build), no program
// lies inside it, so the source tree is never read.
#ifndef KWAD_BUILD_DIR
#define KWAD_BUILD_DIR ""
#endif
#ifndef KWAD_SOURCE_DATADIR
#define KWAD_SOURCE_DATADIR ""
#endif

namespace app {

namespace fs = std::filesystem;

bool HoldsGameData(const fs::path& directory) {
  pc::Files files(directory);
  for (std::string_view name : data::kPictureFiles) {
    fs::path path;
    std::error_code error;
    if (files.Resolve(name, path) == pc::OpenStatus::kOk && fs::is_regular_file(path, error)) {
      return true;
    }
  }
  return false;
}

BuildLayout ConfiguredLayout() {
  return {fs::path(KWAD_INSTALL_DATADIR), fs::path(KWAD_BUILD_DIR), fs::path(KWAD_SOURCE_DATADIR)};
}

namespace {

// Absolute, links resolved as far as the path exists, no "." or "..", and no
// trailing separator, so two spellings of one place compare equal.
fs::path Normal(const fs::path& path) {
  std::error_code error;
  fs::path normal = fs::weakly_canonical(path, error);
  if (error) normal = fs::absolute(path, error).lexically_normal();
  if (normal.has_relative_path() && normal.filename().empty()) normal = normal.parent_path();
  return normal;
}

}  // namespace

bool LiesInside(const fs::path& file, const fs::path& directory) {
  if (file.empty() || directory.empty()) return false;
  const fs::path inner = Normal(file), outer = Normal(directory);
  // Whole names only: /build/h3x is not inside /build/h3.
  auto [in, out] = std::mismatch(inner.begin(), inner.end(), outer.begin(), outer.end());
  return out == outer.end() && in != inner.end();
}

std::vector<fs::path> DataDirectoryCandidates(const fs::path& current, const fs::path& exe,
                                              const BuildLayout& layout) {
  std::vector<fs::path> candidates;
  auto add = [&](const fs::path& directory) {
    if (directory.empty()) return;
    const fs::path normal = Normal(directory);
    if (std::find_if(candidates.begin(), candidates.end(),
                     [&](const fs::path& c) { return Normal(c) == normal; }) == candidates.end()) {
      candidates.push_back(directory);
    }
  };
  add(current);
  if (!exe.empty()) add(exe.parent_path().parent_path() / "share" / "rolo-plumo");
  add(layout.install_data);
  if (LiesInside(exe, layout.build_tree)) add(layout.source_data);
  return candidates;
}

std::optional<fs::path> ChooseDataDirectory(std::span<const fs::path> candidates) {
  for (const fs::path& directory : candidates) {
    if (HoldsGameData(directory)) return directory;
  }
  return std::nullopt;
}

std::string NoDataMessage(std::span<const fs::path> candidates) {
  std::string message = "kwad: cannot find the game's data files (looked in ";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (i > 0) message += ", ";
    message += candidates[i].string();
  }
  message += ")";
  return message;
}

}  // namespace app
