#include "hosts/sdl/x11_link.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/extensions/XInput2.h>
#endif

namespace hosts::sdl {

std::optional<X11Link> X11Link::Of(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  X11Link link;
  link.sdl_window_ = window;
  link.display_ = info.info.x11.display;
  link.window_ = info.info.x11.window;
  link.fd_ = ConnectionNumber(info.info.x11.display);
  int first_event = 0, first_error = 0;
  if (!XQueryExtension(info.info.x11.display, "XInputExtension", &link.input_opcode_, &first_event,
                       &first_error)) {
    link.input_opcode_ = -1;
  }
  return link;
#else
  (void)window;
  return std::nullopt;
#endif
}

bool X11Link::Queued() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  return XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0;
#else
  return false;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// A core move over `window` at `x`, `y`, as SDL reads one: it takes the
// window and the place, and nothing else.
XEvent CoreMove(Display* display, Window window, int x, int y) {
  XEvent event{};
  event.xmotion.type = MotionNotify;
  event.xmotion.display = display;
  event.xmotion.window = window;
  event.xmotion.x = x;
  event.xmotion.y = y;
  event.xmotion.same_screen = True;
  return event;
}

bool IsInputMove(const XEvent& event, int input_opcode) {
  return event.type == GenericEvent && event.xcookie.extension == input_opcode &&
         (event.xcookie.evtype == XI_Motion || event.xcookie.evtype == XI_RawMotion);
}

// The place of an XInput move over `window`, in whole pixels as SDL counts
// them. None for the moves SDL makes nothing of: a raw move (out of its
// relative mode SDL only notes that one came), one a touch made up, one
// over no window of SDL's, one whose data cannot be read.
std::optional<X11Link::Move> MoveOver(Display* display, XEvent& event, Window window) {
  if (event.xcookie.evtype != XI_Motion || !XGetEventData(display, &event.xcookie)) {
    return std::nullopt;
  }
  const auto* device = static_cast<const XIDeviceEvent*>(event.xcookie.data);
  std::optional<X11Link::Move> move;
  if (device->event == window && (device->flags & XIPointerEmulated) == 0) {
    move = X11Link::Move{static_cast<int>(device->event_x), static_cast<int>(device->event_y)};
  }
  XFreeEventData(display, &event.xcookie);
  return move;
}

}  // namespace
#endif

bool X11Link::TakeHead(int own_type, MoveTaker take, std::optional<Move>& moved) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = static_cast<Display*>(display_);
  const Window window = static_cast<Window>(window_);
  // With the queue not empty, taking and putting back read nothing more.
  // An event not the host's goes back at once, before anything else is
  // taken, so that Xlib still holds its extension data.
  XEvent event;
  for (int queued = XEventsQueued(display, QueuedAfterReading); queued > 0; --queued) {
    XNextEvent(display, &event);
    if (event.type == own_type) continue;
    if (!IsInputMove(event, input_opcode_)) {
      XPutBackEvent(display, &event);
      return true;
    }
    const std::optional<Move> move = MoveOver(display, event, window);
    if (!move) continue;
    if (!take(sdl_window_, *move)) {
      PutBackMove(*move);
      return true;
    }
    moved = move;
  }
  return false;
#else
  (void)own_type;
  (void)take;
  (void)moved;
  return true;
#endif
}

void X11Link::LeaveOutRawMoves() const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (input_opcode_ < 0) return;
  Display* display = static_cast<Display*>(display_);
  // The devices of SDL's own ask, with an empty mask. The devices' comings
  // and goings, asked for apart, still come.
  unsigned char mask[XIMaskLen(XI_LASTEVENT)] = {};
  XIEventMask none{XIAllMasterDevices, static_cast<int>(sizeof(mask)), mask};
  XISelectEvents(display, DefaultRootWindow(display), &none, 1);
#endif
}

void X11Link::PutBackMove(Move move) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = static_cast<Display*>(display_);
  XEvent core = CoreMove(display, static_cast<Window>(window_), move.x, move.y);
  XPutBackEvent(display, &core);
#else
  (void)move;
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
