#include "tools/make_data/data_set.h"

#include "tools/make_data/file_io.h"
#include "tools/make_data/font_source.h"
#include "tools/make_data/image_file_codec.h"
#include "tools/make_data/picture_source.h"

namespace make_data {

bool BuildDataSet(const std::filesystem::path& source_dir, std::vector<BuiltFile>* built,
                  std::vector<std::string>* errors) {
  built->clear();
  for (const DataFileEntry& entry : kDataFiles) {
    const std::filesystem::path path = source_dir / entry.source;
    std::string error;
    const auto bytes = ReadWholeFile(path, &error);
    if (!bytes) {
      errors->push_back(error);
      continue;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const std::string name = path.string();
    if (entry.kind == SourceKind::kPicture) {
      PictureResult picture = ParsePictureSource(text, name);
      if (picture.ok) {
        built->push_back({std::string(entry.output), EncodeImageFile(picture.picture)});
      } else {
        errors->push_back(picture.error);
      }
    } else {
      FontResult font = ParseFontSource(text, name);
      if (font.ok) {
        built->push_back({std::string(entry.output), std::move(font.bytes)});
      } else {
        errors->push_back(font.error);
      }
    }
  }
  return errors->empty();
}

bool WriteDataSet(const std::filesystem::path& out_dir, const std::vector<BuiltFile>& built,
                  std::string* error) {
  for (const BuiltFile& file : built) {
    if (!WriteFileAtomically(out_dir / file.output, file.bytes, error)) return false;
  }
  return true;
}

}  // namespace make_data
