#pragma once
// The one line kwad prints when no window can be opened: it names the
// display it tried, from the environment SDL reads, or says none was set.

#include <string>
#include <string_view>

namespace app {

// `display` and `wayland_display` are the values of DISPLAY and
// WAYLAND_DISPLAY (null or empty when unset); `detail`, when not empty, is
// what the window system said, added at the end.
std::string NoDisplayMessage(const char* display, const char* wayland_display,
                             std::string_view detail);

}  // namespace app
