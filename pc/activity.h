#pragma once
// What the program did with the PC between two retrace waits, as the PC's
// services and devices see it. A host's wait policy decides from it whether
// the program's next polls can only repeat its last one until input comes.

#include <cstdint>

namespace pc {

// One bit for each use of the PC the program can make.
enum Activity : uint32_t {
  kMouseRead = 1u << 0,     // the driver's function 3: position and buttons
  kMouseControl = 1u << 1,  // any other driver call: show, hide, the call routine built
  kClockRead = 1u << 2,     // the ticks or the time of day, by itself or inside a service
  kScreenWrite = 1u << 3,   // a pixel, line, box, block or clear
  kToneChange = 1u << 4,    // a tone started or silenced
  kKeyboardRead = 1u << 5,  // a poll of the keyboard, or the buffer cleared
  kRandomUse = 1u << 6,     // the random source reseeded, drawn from or set
  kFileAccess = 1u << 7,    // a name looked up or a file opened
  // A wait that is no retrace: a busy wait's poll, a pause, a tone or key wait.
  kOtherWait = 1u << 8,
  kNoRetraceYet = 1u << 9,  // the run has not yet waited for a retrace
};
inline constexpr uint32_t kEveryActivity = (kNoRetraceYet << 1) - 1;

struct RetraceRecord {
  // The Activity bits of what the program did since its last retrace wait
  // ended.
  uint32_t since_last_retrace = kNoRetraceYet;
  // During that wait the host moved the mouse, changed its buttons or
  // pressed a key.
  bool input_in_last_retrace = false;
  bool operator==(const RetraceRecord&) const = default;
};

}  // namespace pc
