#pragma once
// The one line kwad prints when no window can be opened: it names the
// display it tried, from the environment SDL reads, or says none was set.

#include <string>

namespace app {

// `display` and `wayland_display` are the values of DISPLAY and
// WAYLAND_DISPLAY (null or empty when unset).
std::string NoDisplayMessage(const char* display, const char* wayland_display);

}  // namespace app
