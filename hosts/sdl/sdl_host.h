#pragma once
// The SDL2 host: the PC in a window. The 320 x 200 screen is shown at 4:3,
// frames are paced at 70.086 Hz by the monotonic clock while waiting
// for events, the speaker is an audio stream, and the fatal-error report is
// written to stderr and over the screen in the host's own console font.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "pc/host.h"

namespace hosts::sdl {

// Why the host could not start, for the one line the program prints.
struct StartError {
  enum class Kind {
    kNoDisplay,       // nothing to show a window on: "could not connect to the display: ..."
    kUnusableScreen,  // a display whose screen takes no picture of ours:
                      // "the display's screen cannot be used: ..."
  };
  Kind kind = Kind::kNoDisplay;
  std::string text;  // the whole phrase, as above
};

class SdlHost final : public pc::Host {
 public:
  // Opens the window and, when there is one, the audio device (without it
  // the tone is silent). Null, with `error` set, when no window can be
  // opened.
  static std::unique_ptr<SdlHost> Create(StartError& error);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  uint64_t TimerCount() override;
  void Wait(pc::WaitKind kind, pc::Pc& pc) override;
  void StartTone(int frequency_hz, uint64_t duration_counts) override;
  void StopTone() override;
  // "kwad: FILE: REASON" on stderr, for the terminal the program runs from.
  void ReportFileError(std::string_view file, std::string_view reason) override;
  void WriteConsole(std::string_view text) override;
  void LeaveDisplayMode() override;

  // The timer count the last wait was to end at (a frame, a tick, the end
  // of the tone sounding), however late the system woke the program.
  uint64_t WaitDeadlineCount() const;

  // For watching a replay, whose input is the recording's: the window gives
  // the PC no pointer, buttons or keys, Esc (like a close) asks it to close,
  // and the title says "(replay)". Fullscreen and mute still switch.
  void SetWatching(bool watching);

  // The window's icon: `width` x `height` pixels, 0xAARRGGBB, row by row.
  void SetWindowIcon(int width, int height, std::span<const uint32_t> argb);

  // Safe to call from a signal handler: the next wait asks the PC to close,
  // and a rest wakes at once, even one that had not begun yet.
  static void RequestCloseFromSignal();

  struct Impl;

 private:
  explicit SdlHost(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hosts::sdl
