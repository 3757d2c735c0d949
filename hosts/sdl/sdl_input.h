#pragma once
// SDL's events as the PC's input: a close request, the buttons (with the
// press-hold rule, press_hold.h), the keys (key_map.h), and what an event
// asks of the window, which the host does itself: place the pointer, lay
// the window out again, switch fullscreen or the sound. While a replay is
// watched the program's input is the recording's: the window gives it none
// of its own, and Esc ends the replay.

#include <optional>

#include "hosts/common/key_map.h"
#include "hosts/common/press_hold.h"
#include "pc/pc.h"

union SDL_Event;

namespace hosts::sdl {

// A place in the window, in the units its events count in.
struct WindowPoint {
  int x = 0;
  int y = 0;
  bool operator==(const WindowPoint&) const = default;
};

// What an event asks of the window, beside what it gave the PC.
struct WindowRequests {
  bool input = false;  // input that ends a pause or a key wait
  std::optional<WindowPoint> pointer = std::nullopt;
  bool relayout = false;  // lay out and draw it all again
  bool toggle_fullscreen = false;
  bool toggle_mute = false;
  bool operator==(const WindowRequests&) const = default;
};

class SdlInput {
 public:
  WindowRequests Handle(const SDL_Event& event, pc::Pc& pc);

  // The program has run since the last wait: a held tap is let go.
  void WaitBegins(pc::MouseDriver& mouse);

  // Watching: no pointer, buttons or keys reach the PC; Esc asks it to
  // close, and the host's own switches still work.
  void set_watching(bool watching) { watching_ = watching; }

 private:
  WindowRequests WatchedKey(const SDL_Event& event, pc::Pc& pc);

  bool watching_ = false;
  // A tap within one wait stays down until the program has run once.
  PressHold buttons_;
  KeyInput key_input_;
};

}  // namespace hosts::sdl
