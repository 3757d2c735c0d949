#include "pc/pc.h"

#include <cmath>

#include "pc/clock.h"
#include "pc/hardware.h"

namespace pc {

Pc::Pc(Host& host, std::filesystem::path directory) : files(std::move(directory)), host_(host) {}

void Pc::WaitOnce(WaitKind kind) {
  if (!closing_) host_.Wait(kind, *this);
}

void Pc::MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx, int16_t& left,
                   int16_t& right, int16_t build) {
  if (build == 1) mouse_routine_built_ = true;
  // Calling a routine that was never built would jump into nothing.
  if (!mouse_routine_built_) Fail(ErrorCode::kIllegalFunctionCall, FaultSite::kMouseCall);
  mouse.Interrupt(ax, bx, cx, dx);
  left = (bx & kLeftButton) ? -1 : 0;
  right = (bx & kRightButton) ? -1 : 0;
}

uint32_t Pc::Ticks() {
  return static_cast<uint32_t>((host_.TimerCount() / kCountsPerTick) % kTicksPerDay);
}

float Pc::TimeOfDay() {
  return TimeOfDayFromTicks(Ticks());
}

void Pc::Delay(float delay_s) {
  // Day and start time from one reading: midnight may fall between two.
  const uint64_t start_count = host_.TimerCount();
  const uint64_t start_day = start_count / kCountsPerTick / kTicksPerDay;
  const float start =
      TimeOfDayFromTicks(static_cast<uint32_t>(start_count / kCountsPerTick % kTicksPerDay));
  const float target = start + delay_s;
  while (!closing_) {
    const uint64_t count = host_.TimerCount();
    // Past midnight the reading starts again from 0; count the day it lost.
    const uint64_t days = count / kCountsPerTick / kTicksPerDay - start_day;
    const double now =
        TimeOfDayFromTicks(static_cast<uint32_t>(count / kCountsPerTick % kTicksPerDay)) +
        86400.0 * static_cast<double>(days);
    if (now > static_cast<double>(target)) return;
    WaitOnce(WaitKind::kBusyPoll);
  }
}

void Pc::WaitSeconds(int32_t pause_s) {
  const int64_t countdown = PauseTicks(pause_s);
  const uint64_t presses = keyboard.presses();
  const uint64_t start_tick = host_.TimerCount() / kCountsPerTick;
  while (!closing_ && keyboard.presses() == presses) {
    const uint64_t elapsed = host_.TimerCount() / kCountsPerTick - start_tick;
    if (countdown >= 0 && elapsed >= static_cast<uint64_t>(countdown)) return;
    WaitOnce(WaitKind::kPauseTick);
  }
}

void Pc::WaitRetrace() {
  WaitOnce(WaitKind::kRetrace);
}

void Pc::PlayTone(int16_t frequency_hz, float duration_ticks) {
  const bool bad_duration = !(duration_ticks >= 0) || std::nearbyint(duration_ticks) > 65535;
  const bool bad_frequency = frequency_hz < 0 || (frequency_hz >= 1 && frequency_hz <= 36);
  if (bad_duration || bad_frequency) Fail(ErrorCode::kIllegalFunctionCall, FaultSite::kPlayTone);
  if (duration_ticks == 0) {
    host_.StopTone();
    tone_end_count_ = host_.TimerCount();
    return;
  }
  while (!closing_ && host_.TimerCount() < tone_end_count_) WaitOnce(WaitKind::kToneWait);
  const auto counts = static_cast<uint64_t>(std::llround(double{duration_ticks} * kCountsPerTick));
  host_.StartTone(frequency_hz, counts);
  tone_end_count_ = host_.TimerCount() + counts;
}

std::string Pc::PollKey() {
  // Keys typed ahead are read at once; only an empty buffer lets time pass,
  // and a key that came meanwhile is this poll's.
  if (keyboard.empty()) WaitOnce(WaitKind::kKeyPoll);
  return keyboard.PollKey();
}

int Pc::ReportFatal(const FatalError& error) {
  if (!error.file().empty()) host_.ReportFileError(error.file(), error.file_reason());
  host_.WriteConsole(FatalReportLine(error));
  host_.WriteConsole(kHitAnyKey);
  keyboard.Clear();
  // A keyboard read: a key with a code ends it, Shift alone does not.
  const uint64_t keystrokes = keyboard.keystrokes();
  while (!closing_ && keyboard.keystrokes() == keystrokes) {
    host_.Wait(WaitKind::kFatalKey, *this);
  }
  host_.WriteConsole("\n");
  LeaveDisplayMode();
  return 1;
}

void Pc::LeaveDisplayMode() {
  if (display_left_) return;
  display_left_ = true;
  host_.LeaveDisplayMode();
}

}  // namespace pc
