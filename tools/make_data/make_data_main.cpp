// kwad-make-data SRC_DIR OUT_DIR: turns the text sources of the game's
// pictures and font into the nine files the game reads. Nothing is written
// unless every source is sound.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/make_data/data_set.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr,
                 "usage: kwad-make-data SRC_DIR OUT_DIR\n"
                 "  reads the picture and font sources in SRC_DIR and writes the game's\n"
                 "  data files (*.img, system1.fnt) into OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path source_dir = argv[1];
  const std::filesystem::path out_dir = argv[2];
  std::error_code code;
  if (!std::filesystem::is_directory(out_dir, code)) {
    std::fprintf(stderr, "kwad-make-data: %s is not a folder\n", out_dir.c_str());
    return 1;
  }
  std::vector<make_data::BuiltFile> built;
  make_data::DataSetErrors errors;
  if (!make_data::BuildDataSet(source_dir, &built, &errors)) {
    for (const std::string& message : errors.messages) std::fprintf(stderr, "%s\n", message.c_str());
    std::fprintf(stderr, "kwad-make-data: nothing written\n");
    return errors.refused ? 2 : 1;
  }
  if (!make_data::WriteDataSet(out_dir, built, &errors)) {
    for (const std::string& message : errors.messages) {
      std::fprintf(stderr, "kwad-make-data: %s\n", message.c_str());
    }
    // A refused output stops the set before any file is written.
    if (errors.refused) std::fprintf(stderr, "kwad-make-data: nothing written\n");
    return errors.refused ? 2 : 1;
  }
  return 0;
}
