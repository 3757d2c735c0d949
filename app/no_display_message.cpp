/*
 * Builds the message from the two values it is given, without a line break, which the caller adds.
 */
#include "app/no_display_message.h"

namespace app {

namespace {

// Null and "" both count as unset; the null test has to come first, before the pointer is read.
bool IsSet(const char* value) {
  return value != nullptr && *value != '\0';
}

}  // namespace

std::string NoDisplayMessage(const char* display, const char* wayland_display) {
  std::string line = "kwad: no display available";
  if (IsSet(display) && IsSet(wayland_display)) {
    line += std::string(" at DISPLAY=") + display + " or WAYLAND_DISPLAY=" + wayland_display;
  } else if (IsSet(display)) {
    line += std::string(" at DISPLAY=") + display;
  } else if (IsSet(wayland_display)) {
    line += std::string(" at WAYLAND_DISPLAY=") + wayland_display;
  } else {
    line += ": DISPLAY is not set (run kwad on a desktop, or set DISPLAY)";
  }
  return line;
}

}  // namespace app
