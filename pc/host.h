#pragma once
// The seam between the emulated PC and the machine it runs on. A host gives
// the timer, lets time pass while the program waits (pumping input into the
// PC and showing its screen), makes the tone and shows the fatal-error report.
// Three hosts exist: headless (virtual time, scripted input), the SDL window
// and the browser page.

#include <cstdint>
#include <string_view>

namespace pc {

class Pc;

// Why the program waits; a host lets a fitting amount of time pass.
enum class WaitKind {
  kRetrace,    // until the next display frame (70.086 Hz)
  kBusyPoll,   // one poll of a busy wait on the time of day
  kPauseTick,  // one poll of a whole-second pause (until the next tick)
  kToneWait,   // a new tone waits for the one sounding, until pc.tone_end_count()
  kKeyPoll,    // one poll of the keyboard by the line entry field
  kFatalKey,   // the fatal-error report waits for a key
};

class Host {
 public:
  virtual ~Host() = default;

  // The 1193180 Hz timer's count since the midnight before the run started.
  // Never goes backwards.
  virtual uint64_t TimerCount() = 0;

  // Lets time pass for one poll of the given kind. Here the host delivers
  // input into pc.mouse and pc.keyboard, shows pc.screen (with the pointer
  // while pc.mouse shows it), and may call pc.RequestClose().
  virtual void Wait(WaitKind kind, Pc& pc) = 0;

  // A square wave; frequency 0 keeps the speaker silent for the duration.
  virtual void StartTone(int frequency_hz, uint64_t duration_counts) = 0;
  virtual void StopTone() = 0;

  // Called once, before the fatal-error report, when a file caused the
  // failure: the file as the game named it and the reason in words ("No such
  // file or directory"). The report does not name the file; a host that can
  // say more names it here. The default says nothing.
  virtual void ReportFileError(std::string_view /*file*/, std::string_view /*reason*/) {}

  // Text of the fatal-error report, as it is produced.
  virtual void WriteConsole(std::string_view text) = 0;

  // The display mode of before the start comes back: the run is over.
  virtual void LeaveDisplayMode() = 0;
};

}  // namespace pc
