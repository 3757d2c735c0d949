#include "platform/sdl/key_map.h"

#include <SDL.h>

namespace platform::sdl {

std::optional<Key> KeyFromKeyDown(int32_t keycode, uint16_t modifiers) {
  // Ctrl+letter types the control codes 1..26 and no text.
  if ((modifiers & KMOD_CTRL) != 0 && keycode >= SDLK_a && keycode <= SDLK_z) {
    int code = keycode - SDLK_a + 1;
    return Key{static_cast<uint8_t>(code), 0};
  }
  if (keycode >= SDLK_F1 && keycode <= SDLK_F10) return keys::Function(keycode - SDLK_F1 + 1);
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return keys::kEnter;
    case SDLK_ESCAPE:
      return keys::kEsc;
    case SDLK_BACKSPACE:
      return keys::kBackspace;
    case SDLK_TAB:
      return keys::kTab;
    case SDLK_LEFT:
      return keys::kLeft;
    case SDLK_RIGHT:
      return keys::kRight;
    case SDLK_UP:
      return keys::kUp;
    case SDLK_DOWN:
      return keys::kDown;
    case SDLK_HOME:
      return keys::kHome;
    case SDLK_END:
      return keys::kEnd;
    case SDLK_DELETE:
      return keys::kDelete;
    case SDLK_INSERT:
      return Key{0, 82};
    case SDLK_PAGEUP:
      return Key{0, 73};
    case SDLK_PAGEDOWN:
      return Key{0, 81};
    default:
      return std::nullopt;  // a character (text input brings it) or no PC key
  }
}

bool IsFullscreenToggle(int32_t keycode, uint16_t modifiers) {
  if (keycode == SDLK_F11) return true;
  return (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && (modifiers & KMOD_ALT) != 0;
}

}  // namespace platform::sdl
