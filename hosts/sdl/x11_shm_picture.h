#pragma once
// The window's picture in shared memory of the host's own, sent to the X
// server with XShmPutImage and no XSync. SDL's own update waits in XSync
// after every frame until the server has read the memory: a round trip and
// a second wake-up each frame while the pointer moves. Here the
// server's reading is known from what comes back anyway: every event or
// reply carries the last request the server has done, and a completion
// event is asked for, so by the next frame Xlib has read that the put is
// done, and the memory is written again without asking. Only where that is
// not known yet does drawing wait (XSync).
//
// Only on a local X server with MIT-SHM and pixels of 32-bit 0xXXRRGGBB;
// elsewhere the host draws into SDL's window surface.

#include <cstdint>
#include <memory>
#include <span>

#include "hosts/common/scaler.h"
#include "hosts/common/viewport.h"

struct SDL_Window;

namespace hosts::sdl {

class X11ShmPicture {
 public:
  // One of the window's size as the server has it now; empty where the
  // window cannot have one (see above).
  static std::unique_ptr<X11ShmPicture> For(SDL_Window* window);
  X11ShmPicture(const X11ShmPicture&) = delete;
  X11ShmPicture& operator=(const X11ShmPicture&) = delete;
  ~X11ShmPicture();

  Size size() const { return size_; }
  // The type of the events that say the server is done with a put.
  int completion_type() const { return completion_type_; }
  // The pixels to draw into, once the server is done with the last put.
  PixelTarget Pixels();
  // Sends `rects` of the pixels to the window, and flushes.
  void Put(std::span<const Rect> rects);

 private:
  X11ShmPicture() = default;
  void* display_ = nullptr;  // Display*
  unsigned long window_ = 0;
  void* gc_ = nullptr;     // GC
  void* image_ = nullptr;  // XImage*
  struct Segment;
  std::unique_ptr<Segment> segment_;
  Size size_;
  int completion_type_ = -1;
  unsigned long put_serial_ = 0;  // the last put's request; 0: none out
};

}  // namespace hosts::sdl
