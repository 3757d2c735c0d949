/*
 * Sorts SDL key-down events into roles and turns them into presses on the PC's keyboard. A
 * key-down is classified first; stored keys and bare presses are delivered at once, while
 * characters are left to the text event. One flag, shared by the key-down, key-up and focus
 * handlers, holds back Alt until it is known whether the host takes it.
 */
#include "platform/sdl/key_map.h"

#include <SDL.h>

#include <optional>

namespace platform::sdl {

namespace {

KeyDown Code(Key key) {
  return {KeyRole::kCode, key};
}

// The keypad without Num Lock is the cursor block, as on the PC; its 5
// stores nothing there. With Num Lock its digits arrive as text.
std::optional<Key> KeypadCursorKey(int32_t keycode) {
  switch (keycode) {
    case SDLK_KP_7:
      return keys::kHome;
    case SDLK_KP_8:
      return keys::kUp;
    case SDLK_KP_9:
      return keys::kPageUp;
    case SDLK_KP_4:
      return keys::kLeft;
    case SDLK_KP_6:
      return keys::kRight;
    case SDLK_KP_1:
      return keys::kEnd;
    case SDLK_KP_2:
      return keys::kDown;
    case SDLK_KP_3:
      return keys::kPageDown;
    case SDLK_KP_0:
      return keys::kInsert;
    case SDLK_KP_PERIOD:
      return keys::kDelete;
    default:
      return std::nullopt;
  }
}

bool IsKeypadDigitOrPoint(int32_t keycode) {
  // SDL numbers the keypad digits 1 to 9 and then 0, so the range runs from KP_1 up to KP_0.
  return (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_0) || keycode == SDLK_KP_PERIOD;
}

}  // namespace

KeyDown ReadKeyDown(int32_t keycode, uint16_t modifiers) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  // The host's keys are tested first; otherwise Alt+Enter would be stored as Enter.
  if (keycode == SDLK_F11) return {KeyRole::kHost};
  if ((keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER) && alt) return {KeyRole::kHost};

  // Ctrl+letter types the control codes 1..26 and no text.
  if (ctrl && keycode >= SDLK_a && keycode <= SDLK_z) {
    // Ctrl+C gives 'c' - 'a' + 1 = 3.
    return Code(Key{static_cast<uint8_t>(keycode - SDLK_a + 1), 0});
  }
  if (keycode >= SDLK_F1 && keycode <= SDLK_F10) return Code(keys::Function(keycode - SDLK_F1 + 1));
  if (IsKeypadDigitOrPoint(keycode)) {
    if ((modifiers & KMOD_NUM) != 0) return {KeyRole::kText};
    std::optional<Key> key = KeypadCursorKey(keycode);
    // The keypad's 5 has no cursor key and ends up as a bare press.
    return key ? Code(*key) : KeyDown{KeyRole::kPressOnly};
  }
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Code(keys::kEnter);
    case SDLK_ESCAPE:
      return Code(keys::kEsc);
    case SDLK_BACKSPACE:
      return Code(keys::kBackspace);
    case SDLK_TAB:
      return Code(keys::kTab);
    case SDLK_LEFT:
      return Code(keys::kLeft);
    case SDLK_RIGHT:
      return Code(keys::kRight);
    case SDLK_UP:
      return Code(keys::kUp);
    case SDLK_DOWN:
      return Code(keys::kDown);
    case SDLK_HOME:
      return Code(keys::kHome);
    case SDLK_END:
      return Code(keys::kEnd);
    case SDLK_DELETE:
      return Code(keys::kDelete);
    case SDLK_INSERT:
      return Code(keys::kInsert);
    case SDLK_PAGEUP:
      return Code(keys::kPageUp);
    case SDLK_PAGEDOWN:
      return Code(keys::kPageDown);
    // These keycodes carry the scancode bit, so the character test below would miss them.
    case SDLK_KP_DIVIDE:
    case SDLK_KP_MULTIPLY:
    case SDLK_KP_MINUS:
    case SDLK_KP_PLUS:
      return {KeyRole::kText};
    case SDLK_LALT:
    case SDLK_RALT:
      return {KeyRole::kAlt};
    default:
      break;
  }
  // A key that names a character types it as text, except with Ctrl, where
  // the window system makes most of them control codes that bring no text.
  const bool character = (keycode & SDLK_SCANCODE_MASK) == 0 && keycode >= SDLK_SPACE;
  if (character && !ctrl) return {KeyRole::kText};
  return {KeyRole::kPressOnly};
}

KeyInput::Step KeyInput::KeyDown(int32_t keycode, uint16_t modifiers, Keyboard& keyboard) {
  // Inside the class, KeyDown names this method, so the struct needs its qualified name.
  const platform::sdl::KeyDown down = ReadKeyDown(keycode, modifiers);
  Step step;
  if (down.role == KeyRole::kHost) {
    alt_waiting_ = false;  // it was the host's Alt
    step.toggle_fullscreen = true;
    return step;
  }
  if (down.role == KeyRole::kAlt) {
    alt_waiting_ = true;
    return step;
  }
  // Another key shows that Alt stood alone, so its press goes in ahead of that key's. For a text
  // key this is the only press reported here; the character's own comes through Text.
  if (alt_waiting_) {
    alt_waiting_ = false;
    keyboard.PressWithoutKey();
    step.pressed = true;
  }
  if (down.role == KeyRole::kCode) {
    keyboard.Press(down.code);
    step.pressed = true;
  } else if (down.role == KeyRole::kPressOnly) {
    keyboard.PressWithoutKey();
    step.pressed = true;
  }
  return step;
}

bool KeyInput::KeyUp(int32_t keycode, Keyboard& keyboard) {
  // After Alt+Enter or another key the flag is already clear, so releasing Alt adds no second
  // press.
  if (!alt_waiting_ || (keycode != SDLK_LALT && keycode != SDLK_RALT)) return false;
  alt_waiting_ = false;
  keyboard.PressWithoutKey();
  return true;
}

bool KeyInput::Text(std::string_view utf8, Keyboard& keyboard) {
  bool any = false;
  for (char c : utf8) {
    // Where char is signed, bytes from 128 up would otherwise compare as negative.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte <= 126) {
      keyboard.Press(keys::Char(c));
      // Continuation bytes (10xxxxxx) are skipped, so a character counts once: for C3 A9, C3 is
      // the press and A9 adds nothing.
      any = true;
    } else if ((byte & 0xC0) != 0x80) {
      // The first byte of a character the PC's set does not share.
      keyboard.PressWithoutKey();
      any = true;
    }
  }
  return any;
}

}  // namespace platform::sdl
