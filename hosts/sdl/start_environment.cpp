#include "hosts/sdl/start_environment.h"

#include <cstdlib>

namespace hosts::sdl {

// DBUS_SESSION_BUS_ADDRESS: SDL connects to the session bus as it starts
// (for an input method, and to keep a screen saver off, neither of which the
// game needs); with no address set and a display, libdbus then forks and
// tries to start `dbus-launch` once along every folder of PATH. An address
// of no known kind fails at once instead. Set, it is the user's bus, and
// used as ever.
//
// XCOMPOSEFILE: Xlib's input method, which SDL opens for text input, reads
// the locale's Compose table (some 6000 lines) unless this names another:
// /dev/null holds no sequences. Typed characters come as text as before;
// only a dead key or a Compose key sequence makes none, which the game does
// not miss: it takes a key as a press, whatever character it types.
void SetStartEnvironment() {
  for (const EnvironmentDefault& variable : kStartEnvironment) {
    setenv(variable.name, variable.value, /*overwrite=*/0);
  }
}

}  // namespace hosts::sdl
