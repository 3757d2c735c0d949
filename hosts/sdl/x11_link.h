#pragma once
// What the host asks the X server itself, where SDL would do too much or
// know too little: whether the connection has anything to read (so a frame
// where nothing happened costs one look, not an event pump), the window's
// real size (SDL reports the screen's size for a fullscreen that no window
// manager granted), and its kind of pixels, for a screen SDL cannot draw on.

#include <optional>
#include <string>

#include "hosts/common/viewport.h"

struct SDL_Window;

namespace hosts::sdl {

class X11Link {
 public:
  // Empty when the window is not on X11.
  static std::optional<X11Link> Of(SDL_Window* window);

  // Whether the connection has something to read. Does not wait.
  bool Readable() const;
  // Whether Xlib holds events it has read already, which leave nothing to
  // read on the connection. Asks nothing of the server.
  bool Queued() const;
  // Reads what the connection has, drops the events of `event_type` at the
  // head of Xlib's queue, and says whether others are left.
  bool OthersAfterDropping(int event_type) const;
  // The connection, to sleep on.
  int fd() const { return fd_; }

  // The window's size as the server has it.
  std::optional<Size> RealSize() const;

  // The kind of pixels the window has, in words: "8-bit PseudoColor".
  std::string PixelKind() const;

 private:
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  int fd_ = -1;
};

}  // namespace hosts::sdl
