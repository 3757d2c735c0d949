// kwad_png_equal A B: exit 0 when the two PNG files show the same pixels,
// 1 when they differ (the first difference on stderr), 2 when one cannot be read.

#include <cstdio>
#include <string>

#include "tests/support/png_pixels.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kwad_png_equal A.png B.png\n");
    return 2;
  }
  test_support::IndexedPng a, b;
  std::string error;
  if (!test_support::DecodeIndexedPngFile(argv[1], &a, &error) ||
      !test_support::DecodeIndexedPngFile(argv[2], &b, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  const std::string difference = test_support::PixelDifference(a, b);
  if (difference.empty()) return 0;
  std::fprintf(stderr, "%s\n", difference.c_str());
  return 1;
}
