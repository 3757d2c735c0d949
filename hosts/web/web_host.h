#pragma once
// The browser host: the PC's screen on a 320 x 200 <canvas> that the page
// shows at 4:3, the pointer and keys from the page's events, the clock from
// performance.now(). The program's blocking waits yield to the browser with
// ASYNCIFY (emscripten_sleep), so the page stays live while the game waits.
// The only code that includes Emscripten's headers.

#include <cstdint>
#include <memory>
#include <string_view>

#include "pc/host.h"

namespace hosts::web {

class WebHost : public pc::Host {
 public:
  // kPlay: the player's pointer, buttons and keys reach the PC. kWatch: the
  // page shows a replay, whose recording gives the PC all its input; the
  // viewer's own never reaches it, Esc ends the replay (a close of the PC
  // it is given), and the title says it is a replay.
  enum class Role { kPlay, kWatch };

  explicit WebHost(Role role = Role::kPlay);
  ~WebHost() override;

  uint64_t TimerCount() override;
  void Wait(pc::WaitKind kind, pc::Pc& pc) override;
  void StartTone(int frequency_hz, uint64_t duration_counts) override;
  void StopTone() override;
  void ReportFileError(std::string_view file, std::string_view reason) override;
  void WriteConsole(std::string_view text) override;
  void LeaveDisplayMode() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hosts::web
