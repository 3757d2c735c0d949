#pragma once
// Key events as the PC's keyboard sees them. On the PC every key press
// raises the keyboard interrupt, which ends a pause; only some keys then
// store a key in the BIOS buffer. Characters come from text input, so
// keyboard layouts work; keys that type no character (Enter, Esc, Backspace,
// Tab, arrows, F1..F10, Ctrl+letter) come from key-down events, and so do
// the keys that store nothing (Shift, Ctrl, Alt, the locks). Each press is
// delivered once, by one of the two events.
//
// Keys come in as a HostKey, the window system's key apart from any
// toolkit; sdl_keys.h makes them from SDL's events.

#include <cstdint>
#include <string_view>

#include "pc/keyboard.h"

namespace hosts {

// A key as the window names it, as far as the PC's keyboard cares.
struct HostKey {
  enum class Kind {
    kOther,      // Shift, Ctrl, GUI, the locks, keys the PC lacks
    kCharacter,  // a key that names a character: `character`, as unshifted
    kEnter,
    kKeypadEnter,
    kEscape,
    kBackspace,
    kTab,
    kLeft,
    kRight,
    kUp,
    kDown,
    kHome,
    kEnd,
    kDelete,
    kInsert,
    kPageUp,
    kPageDown,
    kFunction,     // F`number`
    kKeypadDigit,  // `number` 0..9
    kKeypadPoint,
    kKeypadOperator,  // / * - +
    kAlt,             // left or right
  };
  Kind kind = Kind::kOther;
  int number = 0;
  char32_t character = 0;
};

struct KeyModifiers {
  bool alt = false;
  bool ctrl = false;
  bool num_lock = false;
};

enum class KeyRole {
  kFullscreen,  // Alt+Enter or F11: the host's fullscreen switch, never the PC's
  kMute,        // Ctrl+M: the host's sound switch, never the PC's
  kCode,        // a key the BIOS stores (KeyDown::code)
  kText,        // a character: the text input event that follows brings it
  kAlt,         // Alt: a press of its own, unless it begins Alt+Enter
  kPressOnly,   // a press that stores nothing: Shift, Ctrl, the locks, keys the PC lacks
};

struct KeyDown {
  KeyRole role = KeyRole::kPressOnly;
  pc::Key code{};  // for kCode
  bool operator==(const KeyDown&) const = default;
};

// What a key-down event is to the PC.
KeyDown ReadKeyDown(HostKey key, KeyModifiers modifiers);

// Passes a window's key events into the PC's keyboard. Alt alone is a key
// press on the PC, but it may begin Alt+Enter: its press waits for the next
// key or its own release to tell.
class KeyInput {
 public:
  struct Step {
    bool toggle_fullscreen = false;
    bool toggle_mute = false;
    bool pressed = false;  // a press reached the keyboard
  };
  Step KeyDown(HostKey key, KeyModifiers modifiers, pc::Keyboard& keyboard);
  // True when the release gave a waiting Alt its press.
  bool KeyUp(HostKey key, pc::Keyboard& keyboard);
  // Text input: characters the PC shares with ASCII (32..126) are stored,
  // any other character is a press that stores nothing. True for any press.
  bool Text(std::string_view utf8, pc::Keyboard& keyboard);
  // One character of text, as Text takes each.
  void Character(char32_t c, pc::Keyboard& keyboard);
  // Keys pressed while the window had no focus were not meant for it.
  void FocusLost() { alt_waiting_ = false; }

 private:
  bool alt_waiting_ = false;
};

}  // namespace hosts
