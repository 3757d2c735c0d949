// kwad-imgconv: converts the game's pictures to PNG and back, so they can be
// redrawn in any paint program.

#include <cstdio>
#include <string_view>

#include "tools/imgconv/convert.h"

namespace {

constexpr const char* kUsage =
    "usage: kwad-imgconv to-png IN.img OUT.png   picture file -> PNG (default palette)\n"
    "       kwad-imgconv to-img IN.png OUT.img   PNG -> picture file (nearest default colour)\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string_view command = argv[1];
  std::string error;
  imgconv::Outcome outcome;
  if (command == "to-img") {
    outcome = imgconv::PngToImageFile(argv[2], argv[3], &error);
  } else if (command == "to-png") {
    outcome = imgconv::ImageFileToPng(argv[2], argv[3], &error);
  } else {
    std::fprintf(stderr, "kwad-imgconv: unknown command '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  if (outcome == imgconv::Outcome::kDone) return 0;
  std::fprintf(stderr, "kwad-imgconv: %s\n", error.c_str());
  // A path that is not a regular file is bad usage, like a bad command.
  return outcome == imgconv::Outcome::kRefused ? 2 : 1;
}
