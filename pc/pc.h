#pragma once
// The emulated PC as the program sees it: the screen, the mouse driver, the
// keyboard buffer, the random source, the files, and the BIOS-style services
// of time, pauses and the speaker. Everything that takes time goes through
// the host, and the PC keeps a record of what the program did between two
// retrace waits for the host's wait policy.

#include <cstdint>
#include <filesystem>
#include <string>

#include "pc/activity.h"
#include "pc/fatal_error.h"
#include "pc/files.h"
#include "pc/host.h"
#include "pc/keyboard.h"
#include "pc/mouse_driver.h"
#include "pc/random_source.h"
#include "pc/screen.h"

namespace pc {

class Pc {
 public:
  explicit Pc(Host& host, std::filesystem::path directory = ".");

  Screen screen;
  MouseDriver mouse;
  Keyboard keyboard;
  RandomSource random;
  Files files;

  // Software interrupt 33h through the call routine. `build` 1 (re)builds the
  // routine first; a call before it was ever built fails with error 5.
  // left/right become -1 or 0 from bits 0 and 1 of the returned BX.
  void MouseCall(int16_t& ax, int16_t& bx, int16_t& cx, int16_t& dx, int16_t& left, int16_t& right,
                 int16_t build);

  // BIOS ticks since midnight (wrapping at 1,573,040) and the DOS reading.
  uint32_t Ticks();
  float TimeOfDay();

  // Busy-waits until the time of day reads strictly more than the start
  // reading plus `delay_s`, yielding to the host between polls. A wait that
  // crosses midnight ends on time.
  void Delay(float delay_s);

  // Waits 18 n + round(n/5) ticks for n = pause_s, or for a key only when n is outside
  // 1..131071; any key pressed meanwhile ends it and stays buffered.
  void WaitSeconds(int32_t pause_s);

  // Until the start, then the end, of the next vertical retrace.
  void WaitRetrace();

  // A tone of `frequency_hz` for `duration_ticks` clock ticks, started at once
  // (after any tone still sounding). Duration 0 silences. Error 5 for a
  // negative duration, one that rounds above 65535, or a frequency of 1..36
  // or below 0.
  void PlayTone(int16_t frequency_hz, float duration_ticks);

  // A key waiting is read at once: one character, or chr(0) and a scan
  // code. With none, one poll's time passes and "" comes back unless a key
  // came meanwhile.
  std::string PollKey();

  // The timer count at which the tone last started stops sounding: what a
  // new tone waits for (WaitKind::kToneWait).
  uint64_t tone_end_count() const { return tone_end_count_; }

  // What the program did with the PC since its last retrace wait ended, and
  // whether the host gave input during that wait, as it stood when the
  // current wait began: what a host decides a rest on. Kept by the services
  // and devices themselves, so whatever the program does is in it; what a
  // host or its driver does during a wait is not.
  const RetraceRecord& retrace_record() const { return record_; }

  // The run is to end as QUIT ends it (the window closed, a signal, the end
  // of a script): from now on every wait returns at once.
  void RequestClose() { closing_ = true; }
  bool closing() const { return closing_; }

  // The fatal-error report: the host told of the file at fault (if a file
  // caused it), the line, "Hit any key to return to system", the
  // wait for a fresh key (or a close), a line break, the display restored.
  // Returns the exit status of a failed run, 1.
  int ReportFatal(const FatalError& error);

  // The end of the run: the display mode of before the start comes back.
  void LeaveDisplayMode();

 private:
  // The devices' counts of the program's uses, and the input a host gives
  // them, as they stand at one moment.
  struct DeviceUses {
    uint64_t screen_writes, position_reads, other_mouse_calls, keyboard_reads, random_uses,
        file_lookups;
    bool operator==(const DeviceUses&) const = default;
  };
  struct InputState {
    int x, y;
    uint16_t buttons;
    uint64_t presses;
    bool operator==(const InputState&) const = default;
  };
  DeviceUses CountUses() const;
  InputState Input() const;

  // One wait of the host, unless the run is closing; the record is brought
  // up to date for it.
  void WaitOnce(WaitKind kind);
  uint64_t ReadTimer();

  Host& host_;
  RetraceRecord record_;
  uint32_t activity_ = kNoRetraceYet;  // of the PC's own services, since the last retrace wait
  DeviceUses uses_at_retrace_;         // as the last retrace wait ended
  bool input_in_last_retrace_ = false;
  bool mouse_routine_built_ = false;
  bool closing_ = false;
  bool display_left_ = false;
  uint64_t tone_end_count_ = 0;
};

}  // namespace pc
