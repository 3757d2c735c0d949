// kwad-sdl-timing: the SDL host's waits seen from the PC, in a real window
// on the host's own clock. Every wait the PC asks for is recorded with the
// timer count the host meant it to end at.
//
//   - Five keys typed ahead are read with no wait at all; the poll of the
//     empty buffer after them is one wait.
//   - A second tone waits for the first to the count where the first ends,
//     not to the clock tick after it.
//
// Prints what it saw and the times it took; exit 0 when both hold, 1 when
// not, 2 without a window.

#include <cstdio>
#include <string>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "pc/hardware.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/pc.h"

namespace {

using pc::kCountsPerTick;
using pc::kTimer_hz;
using pc::WaitKind;

struct WaitRecord {
  WaitKind kind;
  uint64_t deadline_count;
};

// The SDL host, with each wait and tone start written down.
class RecordingHost final : public pc::Host {
 public:
  explicit RecordingHost(hosts::sdl::SdlHost& host) : host_(host) {}

  uint64_t TimerCount() override { return host_.TimerCount(); }
  void Wait(WaitKind kind, pc::Pc& pc) override {
    host_.Wait(kind, pc);
    waits.push_back({kind, host_.WaitDeadlineCount()});
  }
  void StartTone(int frequency_hz, uint64_t duration_counts) override {
    tone_starts.push_back(host_.TimerCount());
    host_.StartTone(frequency_hz, duration_counts);
  }
  void StopTone() override { host_.StopTone(); }
  void WriteConsole(std::string_view text) override { host_.WriteConsole(text); }
  void LeaveDisplayMode() override { host_.LeaveDisplayMode(); }

  std::vector<WaitRecord> waits;
  std::vector<uint64_t> tone_starts;

 private:
  hosts::sdl::SdlHost& host_;
};

double Ms(uint64_t counts) {
  return static_cast<double>(counts) * 1000.0 / kTimer_hz;
}

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "kwad-sdl-timing: %s\n", what);
  return ok;
}

bool TypeAhead(RecordingHost& host, pc::Pc& pc) {
  const std::string typed = "abcde";
  for (char c : typed) pc.keyboard.Press(pc::keys::Char(c));
  host.waits.clear();
  const uint64_t start = host.TimerCount();
  std::string read;
  for (size_t i = 0; i < typed.size(); ++i) read += pc.PollKey();
  const uint64_t end = host.TimerCount();
  const size_t waits = host.waits.size();
  std::printf("five keys waiting: \"%s\" read in %.3f ms with %zu waits\n", read.c_str(),
              Ms(end - start), waits);
  const std::string more = pc.PollKey();
  std::printf("the empty buffer: \"%s\" after %zu wait(s)\n", more.c_str(),
              host.waits.size() - waits);
  return Check(read == typed, "the keys typed ahead did not come back in order") &&
         Check(waits == 0, "a poll waited although keys were waiting") &&
         Check(host.waits.size() == 1 && host.waits.back().kind == WaitKind::kKeyPoll,
               "the poll of the empty buffer was not one keyboard-poll wait");
}

bool ToneAfterTone(RecordingHost& host, pc::Pc& pc) {
  host.waits.clear();
  pc.PlayTone(9000, 1);
  const uint64_t first_end = pc.tone_end_count();
  pc.PlayTone(440, 1);
  if (!Check(host.tone_starts.size() == 2, "not two tones started")) return false;
  const uint64_t next_tick = (first_end / kCountsPerTick + 1) * kCountsPerTick;
  std::printf("first tone ends at count %llu, %.3f ms before the next tick\n",
              static_cast<unsigned long long>(first_end), Ms(next_tick - first_end));
  bool deadlines_at_end = !host.waits.empty();
  for (const WaitRecord& wait : host.waits) {
    std::printf("  tone wait to count %llu\n",
                static_cast<unsigned long long>(wait.deadline_count));
    deadlines_at_end =
        deadlines_at_end && wait.kind == WaitKind::kToneWait && wait.deadline_count == first_end;
  }
  const uint64_t second = host.tone_starts[1];
  std::printf("second tone starts %.3f ms after the first ended\n",
              second >= first_end ? Ms(second - first_end) : -Ms(first_end - second));
  return Check(deadlines_at_end, "the tone waits did not end where the first tone ends") &&
         Check(second >= first_end, "the second tone started before the first ended");
}

}  // namespace

int main() {
  hosts::sdl::StartError error;
  auto sdl = hosts::sdl::SdlHost::Create(error);
  if (!sdl) {
    std::fprintf(stderr, "kwad-sdl-timing: %s\n", error.text.c_str());
    return 2;
  }
  RecordingHost host(*sdl);
  pc::Pc pc(host);
  const bool keys = TypeAhead(host, pc);
  const bool tones = ToneAfterTone(host, pc);
  pc.LeaveDisplayMode();
  return keys && tones ? 0 : 1;
}
