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
  bool ok = false;
  if (command == "to-img") {
    ok = imgconv::PngToImageFile(argv[2], argv[3], &error);
  } else if (command == "to-png") {
    ok = imgconv::ImageFileToPng(argv[2], argv[3], &error);
  } else {
    std::fprintf(stderr, "kwad-imgconv: unknown command '%s'\n%s", argv[1], kUsage);
    return 2;
  }
  if (!ok) {
    std::fprintf(stderr, "kwad-imgconv: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
