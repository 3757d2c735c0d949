/*
 * Translates SDL's key numbers and modifier mask into host-neutral values, keeping no state. A key
 * code goes through the consecutive ranges first, then the single named keys, then the test for a
 * plain character. Whatever is left becomes kOther, so every code gets an answer.
 */
#include "hosts/sdl/sdl_keys.h"

#include <SDL.h>

namespace hosts::sdl {

HostKey HostKeyFromSdl(int32_t keycode) {
  using Kind = HostKey::Kind;
  if (keycode >= SDLK_F1 && keycode <= SDLK_F12) return {Kind::kFunction, keycode - SDLK_F1 + 1};
  // SDL numbers keypad 0 after keypad 9, so it can't join this range and has its own case below.
  if (keycode >= SDLK_KP_1 && keycode <= SDLK_KP_9) {
    return {Kind::kKeypadDigit, keycode - SDLK_KP_1 + 1};
  }
  // Must come before the character test: SDLK_DELETE is 127, with no scan code bit, and would pass
  // there as a character.
  switch (keycode) {
    case SDLK_KP_0:
      return {Kind::kKeypadDigit, 0};
    case SDLK_KP_PERIOD:
      return {Kind::kKeypadPoint};
    case SDLK_KP_DIVIDE:
    case SDLK_KP_MULTIPLY:
    case SDLK_KP_MINUS:
    case SDLK_KP_PLUS:
      return {Kind::kKeypadOperator};
    case SDLK_RETURN:
      return {Kind::kEnter};
    case SDLK_KP_ENTER:
      return {Kind::kKeypadEnter};
    case SDLK_ESCAPE:
      return {Kind::kEscape};
    case SDLK_BACKSPACE:
      return {Kind::kBackspace};
    case SDLK_TAB:
      return {Kind::kTab};
    case SDLK_LEFT:
      return {Kind::kLeft};
    case SDLK_RIGHT:
      return {Kind::kRight};
    case SDLK_UP:
      return {Kind::kUp};
    case SDLK_DOWN:
      return {Kind::kDown};
    case SDLK_HOME:
      return {Kind::kHome};
    case SDLK_END:
      return {Kind::kEnd};
    case SDLK_DELETE:
      return {Kind::kDelete};
    case SDLK_INSERT:
      return {Kind::kInsert};
    case SDLK_PAGEUP:
      return {Kind::kPageUp};
    case SDLK_PAGEDOWN:
      return {Kind::kPageDown};
    case SDLK_LALT:
    case SDLK_RALT:
      return {Kind::kAlt};
    default:
      break;
  }
  // A key code that is not a scan code names the character the key types
  // unshifted in the current layout.
  if ((keycode & SDLK_SCANCODE_MASK) == 0 && keycode >= SDLK_SPACE) {
    return {Kind::kCharacter, 0, static_cast<char32_t>(keycode)};
  }
  // Shift, Ctrl, F13 and SDLK_UNKNOWN (0) end here.
  return {Kind::kOther};
}

KeyModifiers KeyModifiersFromSdl(uint16_t modifiers) {
  // Each KMOD_ mask for Alt and Ctrl joins the left and right keys, so either sets the flag;
  // KMOD_NUM tells that the lock is on, not that its key is held.
  return {.alt = (modifiers & KMOD_ALT) != 0,
          .ctrl = (modifiers & KMOD_CTRL) != 0,
          .num_lock = (modifiers & KMOD_NUM) != 0};
}

}  // namespace hosts::sdl
