/*
 * Builds the data files listed in kDataFiles from their sources, then writes them to a directory.
 * BuildDataSet keeps the results in memory and carries on past a bad source, so one run reports
 * them all; WriteDataSet takes that list. Both treat a message in `errors` as failure, so it must
 * be empty at the start.
 */
#include "tools/make_data/data_set.h"

#include "tools/make_data/font_source.h"
#include "tools/make_data/image_file_codec.h"
#include "tools/make_data/picture_source.h"
#include "tools/safe_files/input_file.h"
#include "tools/safe_files/output_file.h"

namespace make_data {
namespace {

void Add(DataSetErrors* errors, const char* doing, const std::filesystem::path& path,
         const safe_files::FileError& failure) {
  errors->messages.push_back(std::string(doing) + " " + path.string() + ": " + failure.reason);
  // One refused path marks the whole run; a later ordinary failure does not clear it.
  errors->refused |= failure.refused;
}

}  // namespace

bool BuildDataSet(const std::filesystem::path& source_dir, std::vector<BuiltFile>* built,
                  DataSetErrors* errors) {
  built->clear();
  for (const DataFileEntry& entry : kDataFiles) {
    const std::filesystem::path path = source_dir / entry.source;
    safe_files::FileError failure;
    const auto bytes = safe_files::ReadInputFile(path, &failure);
    if (!bytes) {
      Add(errors, "cannot read", path, failure);
      continue;
    }
    // A view into `bytes`, which lives until the end of this round of the loop.
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::string name = path.string();
    if (entry.kind == SourceKind::kPicture) {
      PictureResult picture = ParsePictureSource(text, name);
      if (picture.ok) {
        built->push_back({std::string(entry.output), EncodeImageFile(picture.picture)});
      } else {
        errors->messages.push_back(picture.error);
      }
    } else {
      FontResult font = ParseFontSource(text, name);
      if (font.ok) {
        built->push_back({std::string(entry.output), std::move(font.bytes)});
      } else {
        errors->messages.push_back(font.error);
      }
    }
  }
  // On false, `built` still holds the files that did succeed.
  return errors->messages.empty();
}

bool WriteDataSet(const std::filesystem::path& out_dir, const std::vector<BuiltFile>& built,
                  DataSetErrors* errors) {
  // All paths are checked before the first write, so one unusable path leaves the whole set
  // unwritten.
  for (const BuiltFile& file : built) {
    safe_files::FileError failure;
    const std::filesystem::path path = out_dir / file.output;
    if (!safe_files::CheckOutputPath(path, &failure)) Add(errors, "cannot write", path, failure);
  }
  if (!errors->messages.empty()) return false;
  for (const BuiltFile& file : built) {
    safe_files::FileError failure;
    const std::filesystem::path path = out_dir / file.output;
    if (!safe_files::WriteOutputFile(path, file.bytes, &failure)) {
      Add(errors, "cannot write", path, failure);
      // Stops at the first failed write; files written earlier in the loop stay.
      return false;
    }
  }
  return true;
}

}  // namespace make_data
