/*
 * Checks the data folder before a run and makes the opening click of a session. CheckDataFiles
 * reports each missing file rather than stopping at the first, and PressLargestGroup changes the
 * mouse only once it has found a group.
 */
#include "tools/make_data/game_session.h"

#include <cstdio>
#include <string>
#include <system_error>

#include "board/group.h"
#include "game/pointer_mapping.h"
#include "gfx/regions.h"
#include "pc/files.h"
#include "pc/hardware.h"
#include "tools/make_data/data_set.h"

namespace make_data {

bool CheckDataFiles(const std::filesystem::path& data_dir, std::string_view tool) {
  const pc::Files files(data_dir);
  bool ok = true;
  for (const DataFileEntry& entry : kDataFiles) {
    std::filesystem::path path;
    std::error_code code;
    if (files.Resolve(entry.output, path) != pc::OpenStatus::kOk ||
        !std::filesystem::is_regular_file(path, code)) {
      std::fprintf(stderr, "%.*s: %s: no such file\n", static_cast<int>(tool.size()), tool.data(),
                   (data_dir / entry.output).c_str());
      ok = false;
    }
  }
  return ok;
}

bool PressLargestGroup(game::Run& run) {
  const gfx::RegionTable& regions = run.region_table;
  board::GroupList scratch;
  int best = 0;
  int best_size = 0;
  for (int i = 1; i <= regions.Last(); ++i) {
    const int size = board::SelectGroup(run.board, scratch, regions.label[i], [](int, int) {});
    // The strict comparison keeps the lowest region number on a tie: sizes 3, 5, 5 choose region
    // 2. Regions count from 1, so `best` still 0 means that none made a group.
    if (size > best_size) best = i, best_size = size;
  }
  if (best == 0) return false;
  game::PointMouseAt(run.pc.mouse, regions.CentreX(best), regions.CentreY(best));
  run.pc.mouse.SetButtons(pc::kLeftButton);
  return true;
}

}  // namespace make_data
