#pragma once
// The game's data files and the sources they are made from.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace make_data {

enum class SourceKind { kPicture, kFont };

struct DataFileEntry {
  std::string_view source;  // in the source folder
  std::string_view output;  // in the output folder, as the game names it
  SourceKind kind;
};

inline constexpr std::array<DataFileEntry, 9> kDataFiles = {{
    {"RED.pic.txt", "RED.img", SourceKind::kPicture},
    {"BLUE.pic.txt", "BLUE.img", SourceKind::kPicture},
    {"GREEN.pic.txt", "GREEN.img", SourceKind::kPicture},
    {"YELLOW.pic.txt", "YELLOW.img", SourceKind::kPicture},
    {"BLANK.pic.txt", "BLANK.img", SourceKind::kPicture},
    {"window.pic.txt", "window.img", SourceKind::kPicture},
    {"CURSOR.pic.txt", "CURSOR.img", SourceKind::kPicture},
    {"zuzulogo.pic.txt", "zuzulogo.img", SourceKind::kPicture},
    {"system1.font.txt", "system1.fnt", SourceKind::kFont},
}};

struct BuiltFile {
  std::string output;
  std::vector<uint8_t> bytes;
};

// What stopped a data set: one message per broken source or unusable output,
// each naming its file; `refused` when a path was not a regular file (a
// directory, a device, a FIFO, a link), which the tool treats as bad usage.
struct DataSetErrors {
  std::vector<std::string> messages;
  bool refused = false;
};

// Reads and converts every source. On success `built` holds the nine files;
// otherwise `errors` says what is wrong and nothing should be written.
bool BuildDataSet(const std::filesystem::path& source_dir, std::vector<BuiltFile>* built,
                  DataSetErrors* errors);

// Writes the built files into the folder, each through a temporary file.
// Every output path is checked first: when one is refused, none is written.
bool WriteDataSet(const std::filesystem::path& out_dir, const std::vector<BuiltFile>& built,
                  DataSetErrors* errors);

}  // namespace make_data
