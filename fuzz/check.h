#pragma once
// Invariant checks for the fuzz targets: a broken one prints what broke and
// traps, so libFuzzer records the input as a crash. (A macro for the line:
// clang 14 has no std::source_location.)

#include <cstdio>

#define KWAD_FUZZ_CHECK(holds, what) ::kwad_fuzz::CheckAt((holds), (what), __FILE__, __LINE__)

namespace kwad_fuzz {

inline void CheckAt(bool holds, const char* what, const char* file, int line) {
  if (holds) return;
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what);
  __builtin_trap();
}

}  // namespace kwad_fuzz
