/*
 * Pulls the X11 display, window and connection descriptor out of an SDL window, then waits on that
 * descriptor for input or asks the X server for the window's size. Without X11 support compiled
 * into SDL, Of gives no link and RealSize no size.
 */
#include "platform/sdl/x11_link.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

#include <ctime>

namespace platform::sdl {

std::optional<X11Link> X11Link::Of(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  // SDL reads this version before it fills the struct, so it must be set before the call.
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  X11Link link;
  link.display_ = info.info.x11.display;
  link.window_ = info.info.x11.window;
  link.fd_ = ConnectionNumber(info.info.x11.display);
  return link;
#else
  (void)window;
  return std::nullopt;
#endif
}

// 1500000000 ns becomes 1 s and 500000000 ns. A timeout and a failed wait, such as one broken by a
// signal, both give false.
bool X11Link::WaitReadable(uint64_t timeout_ns) const {
  pollfd watch{fd_, POLLIN, 0};
  // The kernel's timeout runs on the monotonic clock, from now, and never
  // ends early.
  timespec timeout{static_cast<time_t>(timeout_ns / 1000000000u),
                   static_cast<long>(timeout_ns % 1000000000u)};
  return ppoll(&watch, 1, &timeout, nullptr) > 0;
}

std::optional<Size> X11Link::RealSize() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(static_cast<Display*>(display_), window_, &attributes) == 0) {
    return std::nullopt;
  }
  return Size{attributes.width, attributes.height};
#else
  return std::nullopt;
#endif
}

}  // namespace platform::sdl
