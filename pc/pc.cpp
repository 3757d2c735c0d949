#include "pc/pc.h"

#include <cmath>

#include "pc/clock.h"
#include "pc/hardware.h"

namespace pc {

namespace {

// The activity a device's count stands for, when it moved.
uint32_t Moved(uint64_t now, uint64_t before, Activity activity) {
  return now != before ? uint32_t{activity} : 0u;
}

}  // namespace

Pc::Pc(Host& host, std::filesystem::path directory)
    : files(std::move(directory)), host_(host), uses_at_retrace_(CountUses()) {}

Pc::DeviceUses Pc::CountUses() const {
  return {screen.writes(),  mouse.position_reads(), mouse.other_calls(),
          keyboard.reads(), random.uses(),          files.lookups()};
}

Pc::InputState Pc::Input() const {
  return {mouse.x(), mouse.y(), mouse.buttons(), keyboard.presses()};
}

void Pc::WaitOnce(WaitKind kind) {
  if (closing_) return;
  const DeviceUses uses = CountUses();
  const DeviceUses& was = uses_at_retrace_;
  record_ = {activity_ | Moved(uses.screen_writes, was.screen_writes, kScreenWrite) |
                 Moved(uses.position_reads, was.position_reads, kMouseRead) |
                 Moved(uses.other_mouse_calls, was.other_mouse_calls, kMouseControl) |
                 Moved(uses.keyboard_reads, was.keyboard_reads, kKeyboardRead) |
                 Moved(uses.random_uses, was.random_uses, kRandomUse) |
                 Moved(uses.file_lookups, was.file_lookups, kFileAccess),
             input_in_last_retrace_};
  const InputState input = Input();
  host_.Wait(kind, *this);
  if (kind != WaitKind::kRetrace) {
    activity_ |= kOtherWait;
    return;
  }
  // A new pass of the program begins: what the host or its driver did in
  // the wait (a replay's dump reads the clock) is none of it.
  activity_ = 0;
  uses_at_retrace_ = CountUses();
  input_in_last_retrace_ = Input() != input;
}

uint64_t Pc::ReadTimer() {
  activity_ |= kClockRead;
  return host_.TimerCount();
}

void Pc::MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx, int16_t& left,
                   int16_t& right, int16_t build) {
  if (build == 1) {
    mouse_routine_built_ = true;
    activity_ |= kMouseControl;
  }
  // Calling a routine that was never built would jump into nothing.
  if (!mouse_routine_built_) Fail(ErrorCode::kIllegalFunctionCall, FaultSite::kMouseCall);
  mouse.Interrupt(ax, bx, cx, dx);
  left = (bx & kLeftButton) ? -1 : 0;
  right = (bx & kRightButton) ? -1 : 0;
}

uint32_t Pc::Ticks() {
  return static_cast<uint32_t>((ReadTimer() / kCountsPerTick) % kTicksPerDay);
}

float Pc::TimeOfDay() {
  return TimeOfDayFromTicks(Ticks());
}

void Pc::Delay(float delay_s) {
  // Day and start time from one reading: midnight may fall between two.
  const uint64_t start_count = ReadTimer();
  const uint64_t start_day = start_count / kCountsPerTick / kTicksPerDay;
  const float start =
      TimeOfDayFromTicks(static_cast<uint32_t>(start_count / kCountsPerTick % kTicksPerDay));
  const float target = start + delay_s;
  while (!closing_) {
    const uint64_t count = ReadTimer();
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
  const uint64_t start_tick = ReadTimer() / kCountsPerTick;
  while (!closing_ && keyboard.presses() == presses) {
    const uint64_t elapsed = ReadTimer() / kCountsPerTick - start_tick;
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
    activity_ |= kToneChange;
    host_.StopTone();
    tone_end_count_ = ReadTimer();
    return;
  }
  while (!closing_ && ReadTimer() < tone_end_count_) WaitOnce(WaitKind::kToneWait);
  const auto counts = static_cast<uint64_t>(std::llround(double{duration_ticks} * kCountsPerTick));
  activity_ |= kToneChange;
  host_.StartTone(frequency_hz, counts);
  tone_end_count_ = ReadTimer() + counts;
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
  while (!closing_ && keyboard.keystrokes() == keystrokes) WaitOnce(WaitKind::kFatalKey);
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
