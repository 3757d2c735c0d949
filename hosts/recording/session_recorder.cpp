#include "hosts/recording/session_recorder.h"

#include <algorithm>

#include "hosts/common/wait_policy.h"
#include "pc/hardware.h"

namespace recording {

namespace {

// A retrace wait longer than this (a rest, a stalled machine) notes how long
// it lasted, so a replay can keep the session's pace.
constexpr uint64_t kNotedWaitCounts = 2 * pc::kTimer_hz * 1000 / pc::kFrameRate_millihz;
constexpr uint64_t kLongestNotedMs = 86'400'000;

struct InputSnapshot {
  int x, y;
  uint16_t buttons;
  int stored;
  uint64_t presses, keystrokes;
  bool closing;
};

InputSnapshot Snapshot(const pc::Pc& pc) {
  return {pc.mouse.x(),       pc.mouse.y(),          pc.mouse.buttons(),
          pc.keyboard.size(), pc.keyboard.presses(), pc.keyboard.keystrokes(),
          pc.closing()};
}

// What the host gave in one wait. The program reads nothing while it
// waits, so the buffer only grew: its new keys came first, and once it was
// full the rest of the keystrokes were dropped.
WaitAnswer Given(pc::WaitKind kind, const InputSnapshot& before, const pc::Pc& pc) {
  const InputSnapshot after = Snapshot(pc);
  WaitAnswer wait;
  wait.kind = kind;
  if (after.x != before.x || after.y != before.y) {
    wait.moved = true;
    wait.x = after.x;
    wait.y = after.y;
  }
  if (after.buttons != before.buttons) wait.buttons = after.buttons;
  for (int i = before.stored; i < after.stored; ++i) wait.keys.push_back(pc.keyboard.at(i));
  const uint64_t keystrokes = after.keystrokes - before.keystrokes;
  wait.dropped = static_cast<uint32_t>(keystrokes - wait.keys.size());
  wait.keyless = static_cast<uint32_t>(after.presses - before.presses - keystrokes);
  wait.close = after.closing && !before.closing;
  return wait;
}

}  // namespace

SessionRecorder::SessionRecorder(pc::Host& inner, const Header& header, Writer::Emit emit)
    : inner_(inner), writer_(header, std::move(emit)) {}

uint64_t SessionRecorder::TimerCount() {
  const uint64_t count = inner_.TimerCount();
  // A reading made inside a wait is the host's own (a script's dump), not
  // the program's.
  if (!ended_ && !in_wait_) {
    writer_.Add(TimerAnswer{count});
    answered_since_mark_ = true;
  }
  return count;
}

void SessionRecorder::Wait(pc::WaitKind kind, pc::Pc& pc) {
  if (ended_) return inner_.Wait(kind, pc);
  // Whatever may rest next is on its way before it.
  if (kind == pc::WaitKind::kRetrace && hosts::MayRest(pc.retrace_record())) writer_.Flush();
  const InputSnapshot before = Snapshot(pc);
  const uint64_t start = inner_.TimerCount();
  in_wait_ = true;
  inner_.Wait(kind, pc);
  in_wait_ = false;
  WaitAnswer wait = Given(kind, before, pc);
  const uint64_t lasted = inner_.TimerCount() - start;
  if (kind == pc::WaitKind::kRetrace && lasted > kNotedWaitCounts) {
    wait.lasted_ms =
        static_cast<uint32_t>(std::min(lasted * 1000 / pc::kTimer_hz, kLongestNotedMs));
  }
  writer_.Add(wait);
  answered_since_mark_ = true;
  // A close ends the session: all it still has to say goes now.
  if (wait.close) writer_.Flush();
}

void SessionRecorder::AddMark(const Mark& mark) {
  if (ended_ || !answered_since_mark_) return;
  answered_since_mark_ = false;
  writer_.Add(mark);
}

void SessionRecorder::End(Ending ending) {
  if (ended_) return;
  ended_ = true;
  writer_.End(ending);
}

}  // namespace recording
