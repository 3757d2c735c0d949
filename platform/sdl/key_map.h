#pragma once
// SDL key events as the keys a PC keyboard puts into the BIOS buffer.
// Characters come from text input, so keyboard layouts work; keys that type
// no character (Enter, Esc, Backspace, Tab, arrows, F1..F10, Ctrl+letter)
// come from key-down events. Each key is delivered once, by one of the two.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace platform::sdl {

// The key a key-down event gives, or nothing when text input delivers it
// (a character) or the PC has no such key. `keycode` is an SDL_Keycode,
// `modifiers` SDL_Keymod bits.
std::optional<Key> KeyFromKeyDown(int32_t keycode, uint16_t modifiers);

// True for the keys the host keeps for itself: Alt+Enter and F11 switch
// between a window and the full screen.
bool IsFullscreenToggle(int32_t keycode, uint16_t modifiers);

// Calls `press` for every character of UTF-8 text that the PC's character
// set shares with ASCII (32..126); others are dropped.
template <typename F>
void ForEachTextKey(std::string_view utf8, F press) {
  for (char c : utf8) {
    auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code <= 126) press(keys::Char(c));
  }
}

}  // namespace platform::sdl
