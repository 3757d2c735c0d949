#pragma once
// SDL key events as the PC's keyboard sees them. On the PC every key press
// raises the keyboard interrupt, which ends a pause; only some keys then
// store a key in the BIOS buffer. Characters come from text input, so
// keyboard layouts work; keys that type no character (Enter, Esc, Backspace,
// Tab, arrows, F1..F10, Ctrl+letter) come from key-down events, and so do
// the keys that store nothing (Shift, Ctrl, Alt, the locks). Each press is
// delivered once, by one of the two events.

#include <cstdint>
#include <string_view>

#include "platform/keyboard.h"

namespace platform::sdl {

enum class KeyRole {
  kHost,       // Alt+Enter or F11: the host's fullscreen switch, never the PC's
  kCode,       // a key the BIOS stores (KeyDown::code)
  kText,       // a character: the text input event that follows brings it
  kAlt,        // Alt: a press of its own, unless it begins Alt+Enter
  kPressOnly,  // a press that stores nothing: Shift, Ctrl, the locks, keys the PC lacks
};

struct KeyDown {
  KeyRole role = KeyRole::kPressOnly;
  Key code{};  // for kCode
  bool operator==(const KeyDown&) const = default;
};

// What a key-down event is to the PC. `keycode` is an SDL_Keycode,
// `modifiers` SDL_Keymod bits.
KeyDown ReadKeyDown(int32_t keycode, uint16_t modifiers);

// Passes a window's key events into the PC's keyboard. Alt alone is a key
// press on the PC, but it may begin Alt+Enter: its press waits for the next
// key or its own release to tell.
class KeyInput {
 public:
  struct Step {
    bool toggle_fullscreen = false;
    bool pressed = false;  // a press reached the keyboard
  };
  Step KeyDown(int32_t keycode, uint16_t modifiers, Keyboard& keyboard);
  // True when the release gave a waiting Alt its press.
  bool KeyUp(int32_t keycode, Keyboard& keyboard);
  // Text input: characters the PC shares with ASCII (32..126) are stored,
  // any other character is a press that stores nothing. True for any press.
  bool Text(std::string_view utf8, Keyboard& keyboard);
  // Keys pressed while the window had no focus were not meant for it.
  void FocusLost() { alt_waiting_ = false; }

 private:
  bool alt_waiting_ = false;
};

}  // namespace platform::sdl
