#include "hosts/sdl/event_pump.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <ctime>

#include "hosts/sdl/close_signal.h"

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
      {"a quiet frame, no key since the last pump after one",
       {true, false, false, 100, kNever},
       false},
      {"the connection brought events for SDL", {true, true, false, 100, 200}, true},
      {"a call of ours may have left events", {true, false, true, 100, 200}, true},
      {"the pump after a key falls due", {true, false, false, 200, 200}, true},
      {"a moment before it does", {true, false, false, 199, 200}, false},
      {"off X11, whatever the cues", {false, true, true, 300, 200}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PumpDue(c.cues), c.due) << c.what;
}

uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000 + static_cast<uint64_t>(now.tv_nsec);
}

// A rest's sleep with a socket pair standing in for the X connection: what
// ends it, and that a time due ends it no sooner than due. A sleep that
// missed what it watches would run on to its time and say so.
TEST(SleepOnDescriptors, EndsForWhatItWatchesAndAtItsTime) {
  constexpr uint64_t kLong_ns = 20'000'000'000;
  const struct {
    const char* what;
    bool server_writes, server_hangs_up, close_raised;
    uint64_t until_ns;  // from now; kNever for no timeout
    DescriptorWake woke;
  } cases[] = {
      {"the connection has something to read", true, false, false, kNever,
       DescriptorWake::kReadable},
      {"the server hung up", false, true, false, kLong_ns, DescriptorWake::kReadable},
      {"a close raised", false, false, true, kLong_ns, DescriptorWake::kClose},
      {"a close raised, and something to read", true, false, true, kLong_ns,
       DescriptorWake::kClose},
      {"nothing, the time passed already", false, false, false, 0, DescriptorWake::kDue},
      {"nothing until the time", false, false, false, 30'000'000, DescriptorWake::kDue},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    CloseSignal close_signal;
    ASSERT_TRUE(close_signal.Open());
    if (c.server_writes) {
      ASSERT_EQ(write(pair[1], "x", 1), 1);
    }
    if (c.server_hangs_up) close(pair[1]);
    if (c.close_raised) close_signal.Raise();
    const uint64_t now = MonotonicNs();
    const uint64_t until = c.until_ns == kNever ? kNever : now + c.until_ns;
    EXPECT_EQ(SleepOnDescriptors(pair[0], close_signal.fd(), until, now), c.woke);
    if (c.woke == DescriptorWake::kDue) {
      EXPECT_GE(MonotonicNs(), until);
    }
    close(pair[0]);
    if (!c.server_hangs_up) close(pair[1]);
  }
}

}  // namespace
}  // namespace hosts::sdl
