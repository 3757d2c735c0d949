#include "hosts/sdl/event_pump.h"

#include <gtest/gtest.h>

namespace hosts::sdl {
namespace {

// Each cue alone pumps on X11; a frame with none costs no pump; off X11
// SDL's own wait does it.
TEST(PumpDue, EachCueAlonePumpsAndAQuietFrameDoesNot) {
  const struct {
    const char* what;
    PumpCues cues;
    bool due;
  } cases[] = {
      {"a quiet frame", {true, false, false, 100, 200}, false},
      {"the connection has something to read", {true, true, false, 100, 200}, true},
      {"a call of ours may have left events", {true, false, true, 100, 200}, true},
      {"the quiet pump falls due", {true, false, false, 200, 200}, true},
      {"a moment before it does", {true, false, false, 199, 200}, false},
      {"off X11, whatever the cues", {false, true, true, 300, 200}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PumpDue(c.cues), c.due) << c.what;
}

}  // namespace
}  // namespace hosts::sdl
