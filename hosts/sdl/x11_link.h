#pragma once
// What the host asks the X server itself, where SDL would do too much or
// know too little: the events that need no SDL, its own and the pointer's
// moves over the window (so a frame where nothing else came costs one read,
// not a pump that reads the connection again for every event it takes),
// none of the pointer's raw moves, the window's real size (SDL reports the
// screen's size for a fullscreen that no window manager granted), and its
// kind of pixels, for a screen SDL cannot draw on.

#include <optional>
#include <string>

#include "hosts/common/viewport.h"

struct SDL_Window;

namespace hosts::sdl {

class X11Link {
 public:
  // Empty when the window is not on X11.
  static std::optional<X11Link> Of(SDL_Window* window);

  // Whether Xlib holds events it has read already, which leave nothing to
  // read on the connection. Asks nothing of the server.
  bool Queued() const;
  // A move of the pointer, in the window's pixels.
  struct Move {
    int x = 0;
    int y = 0;
  };
  // Decides whether the host takes a move over `window` itself.
  using MoveTaker = bool (*)(SDL_Window* window, Move move);

  // Reads what the connection has and takes from the head of Xlib's queue,
  // in order, what the host handles itself: the events of `own_type`, the
  // pointer's XInput moves SDL makes nothing of, and its moves over the
  // window while `take` accepts them, the last of which lands in `moved`.
  // Says whether other events are left for SDL. A move not taken is left
  // at the head as the core event, which SDL reads as it reads XInput's.
  bool TakeHead(int own_type, MoveTaker take, std::optional<Move>& moved) const;
  // Asks the server for none of the pointer's raw moves, which SDL asks for
  // on the whole screen for its relative mode and its global pointer place,
  // neither of which the host uses: without them a mouse moving over other
  // windows does not wake the host at rest.
  void LeaveOutRawMoves() const;
  // Puts a move over the window at the head of Xlib's queue, for SDL to
  // read before anything else.
  void PutBackMove(Move move) const;
  // The connection, to sleep on.
  int fd() const { return fd_; }
  SDL_Window* window() const { return sdl_window_; }

  // The window's size as the server has it.
  std::optional<Size> RealSize() const;

  // The kind of pixels the window has, in words: "8-bit PseudoColor".
  std::string PixelKind() const;

 private:
  SDL_Window* sdl_window_ = nullptr;
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  int fd_ = -1;
  int input_opcode_ = -1;  // XInput's, whose moves SDL takes
};

}  // namespace hosts::sdl
