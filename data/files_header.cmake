# The list of files.cmake as a header, "data/files.h", for the program's
# search for its data and for the tests.
list(TRANSFORM KWAD_PICTURE_FILES REPLACE "^(.+)$" "\"\\1\"" OUTPUT_VARIABLE quoted_pictures)
list(JOIN quoted_pictures ", " picture_list)
set(data_files_root ${PROJECT_BINARY_DIR}/include-roots/kwad_data_files)
file(CONFIGURE OUTPUT ${data_files_root}/data/files.h @ONLY CONTENT [=[
#pragma once
// Made by CMake from data/files.cmake, the one list of the game's data files.

#include <array>
#include <string_view>

namespace data {

inline constexpr auto kPictureFiles = std::to_array<std::string_view>({@picture_list@});
inline constexpr std::string_view kFontFile = "@KWAD_FONT_FILE@";

}  // namespace data
]=])
add_library(kwad_data_files INTERFACE)
target_include_directories(kwad_data_files INTERFACE ${data_files_root})
