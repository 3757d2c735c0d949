#include "hosts/headless/headless_host.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "hosts/common/wait_policy.h"
#include "pc/clock.h"
#include "pc/hardware.h"

namespace hosts::headless {

namespace {

// One busy-wait or keyboard poll: 1 ms of the 1193180 Hz timer.
constexpr uint64_t kPollCounts = pc::kTimer_hz / 1000;

// Timer count at which frame k (counted from the start) begins.
uint64_t FrameStart(uint64_t start, uint64_t k) {
  return start + k * pc::kTimer_hz * 1000 / pc::kFrameRate_millihz;
}

bool IsInputPoint(pc::WaitKind kind) {
  return kind == pc::WaitKind::kRetrace || kind == pc::WaitKind::kPauseTick ||
         kind == pc::WaitKind::kKeyPoll || kind == pc::WaitKind::kFatalKey;
}

}  // namespace

std::string_view WaitKindName(pc::WaitKind kind) {
  switch (kind) {
    case pc::WaitKind::kRetrace:
      return "a play-loop poll";
    case pc::WaitKind::kBusyPoll:
      return "a busy wait";
    case pc::WaitKind::kPauseTick:
      return "a whole-second pause";
    case pc::WaitKind::kToneWait:
      return "a tone wait";
    case pc::WaitKind::kKeyPoll:
      return "a keyboard poll of the line entry field";
    case pc::WaitKind::kFatalKey:
      return "the key wait after a fatal error";
  }
  return "an unknown wait";
}

HeadlessHost::HeadlessHost(uint32_t start_hundredths)
    : start_(uint64_t{pc::FirstTickAtOrAfter(start_hundredths % 8640000)} * pc::kCountsPerTick),
      now_(start_) {}

uint64_t HeadlessHost::FrameAt(uint64_t count) const {
  uint64_t k = (count - start_) * pc::kFrameRate_millihz / (pc::kTimer_hz * 1000);
  while (FrameStart(start_, k + 1) <= count) ++k;
  while (k > 0 && FrameStart(start_, k) > count) --k;
  return k;
}

uint64_t HeadlessHost::PollsBefore(uint64_t count) const {
  // This poll, then one at the start of each frame.
  if (now_ >= count) return 0;
  return 1 + FrameAt(count - 1) - FrameAt(now_);
}

void HeadlessHost::PassIdlePolls() {
  // A guard's close comes at the end of the wait that reaches it: that wait
  // is not skipped.
  uint64_t most = std::numeric_limits<uint64_t>::max();
  if (limit_counts_ != 0) {
    const uint64_t before_limit = PollsBefore(start_ + limit_counts_);
    most = before_limit > 0 ? before_limit - 1 : 0;
  }
  const uint64_t passed = std::min(driver_->PassIdlePolls(most, *this), most);
  if (passed == 0) return;
  now_ = FrameStart(start_, FrameAt(now_) + passed);
  frames_ += passed;
  rested_polls_ += passed;
  waited_counts_ = 0;
}

void HeadlessHost::Wait(pc::WaitKind kind, pc::Pc& pc) {
  if (rest_ && driver_ != nullptr && kind == pc::WaitKind::kRetrace &&
      hosts::MayRest(pc.retrace_record())) {
    PassIdlePolls();
  }
  const uint64_t presses = pc.keyboard.presses();
  const uint64_t keystrokes = pc.keyboard.keystrokes();
  if (driver_ != nullptr && IsInputPoint(kind)) {
    waited_counts_ = 0;
    driver_->AtInputPoint(kind, pc, *this);
  }
  // A key ends a pause or the report's wait the moment it is pressed.
  if (kind == pc::WaitKind::kPauseTick && pc.keyboard.presses() != presses) return;
  if (kind == pc::WaitKind::kFatalKey && pc.keyboard.keystrokes() != keystrokes) return;
  const uint64_t before = now_;
  switch (kind) {
    case pc::WaitKind::kRetrace:
      now_ = FrameStart(start_, FrameAt(now_) + 1);
      ++frames_;
      break;
    case pc::WaitKind::kBusyPoll:
    case pc::WaitKind::kKeyPoll:
      now_ += kPollCounts;
      break;
    case pc::WaitKind::kToneWait:
      // The tone sounding ends between two ticks; the next one starts then.
      now_ = std::max(now_, pc.tone_end_count());
      break;
    case pc::WaitKind::kPauseTick:
    case pc::WaitKind::kFatalKey:
      now_ = (now_ / pc::kCountsPerTick + 1) * pc::kCountsPerTick;
      break;
  }
  if (limit_counts_ != 0 && now_ - start_ >= limit_counts_) pc.RequestClose();
  waited_counts_ += now_ - before;
  if (!stalled_ && waited_counts_ >= kStallLimitCounts) {
    stalled_ = true;
    stall_wait_ = kind;
    pc.RequestClose();
  }
}

void HeadlessHost::StartTone(int frequency_hz, uint64_t duration_counts) {
  tones_.push_back({now_, frequency_hz, duration_counts});
}

void HeadlessHost::StopTone() {}

void HeadlessHost::WriteConsole(std::string_view text) {
  console_ += text;
  if (echo_ != nullptr) echo_->write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace hosts::headless
