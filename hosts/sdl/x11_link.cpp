#include "hosts/sdl/x11_link.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>

namespace hosts::sdl {

std::optional<X11Link> X11Link::Of(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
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

bool X11Link::Readable() const {
  pollfd watch{fd_, POLLIN, 0};
  return poll(&watch, 1, 0) > 0;
}

bool X11Link::Queued() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  return XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0;
#else
  return false;
#endif
}

bool X11Link::OthersAfterDropping(int event_type) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = static_cast<Display*>(display_);
  // With the queue not empty, peeking and taking read nothing more.
  XEvent event;
  for (int queued = XEventsQueued(display, QueuedAfterReading); queued > 0; --queued) {
    XPeekEvent(display, &event);
    if (event.type != event_type) return true;
    XNextEvent(display, &event);
  }
  return false;
#else
  (void)event_type;
  return true;
#endif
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

std::string X11Link::PixelKind() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(static_cast<Display*>(display_), window_, &attributes) == 0 ||
      attributes.visual == nullptr) {
    return "unknown";
  }
  // The visual classes, StaticGray (0) to DirectColor (5).
  constexpr const char* kClasses[] = {"StaticGray",  "GrayScale", "StaticColor",
                                      "PseudoColor", "TrueColor", "DirectColor"};
  const int c = attributes.visual->c_class;
  return std::to_string(attributes.depth) + "-bit " + (c >= 0 && c < 6 ? kClasses[c] : "unknown");
#else
  return "unknown";
#endif
}

}  // namespace hosts::sdl
