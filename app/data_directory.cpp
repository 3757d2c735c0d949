#include "app/data_directory.h"

#include <system_error>

#include "platform/files.h"

#ifndef KWAD_INSTALL_DATADIR
#define KWAD_INSTALL_DATADIR "/usr/local/share/rolo-plumo"
#endif

namespace app {

bool HoldsGameData(const std::filesystem::path& directory) {
  platform::Files files(directory);
  for (std::string_view name : kDataFiles) {
    std::filesystem::path path;
    std::error_code error;
    if (files.Resolve(name, path) == platform::OpenStatus::kOk &&
        std::filesystem::is_regular_file(path, error)) {
      return true;
    }
  }
  return false;
}

std::filesystem::path ChooseDataDirectory(const std::filesystem::path& current,
                                          std::span<const std::filesystem::path> installed) {
  if (HoldsGameData(current)) return current;
  for (const std::filesystem::path& directory : installed) {
    if (!directory.empty() && HoldsGameData(directory)) return directory;
  }
  return current;
}

std::array<std::filesystem::path, 2> InstalledDataDirectories() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  std::filesystem::path beside;
  if (!error) beside = exe.parent_path().parent_path() / "share" / "rolo-plumo";
  return {beside, std::filesystem::path(KWAD_INSTALL_DATADIR)};
}

}  // namespace app
