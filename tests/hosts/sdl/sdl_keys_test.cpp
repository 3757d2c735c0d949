// SDL's key codes and modifier bits as the host-neutral keys the keyboard
// mapping reads: every key given a kind of its own, the characters, and
// what is left over.
#include "hosts/sdl/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace hosts::sdl {
namespace {

using Kind = HostKey::Kind;

// One row of the key table. The name only labels a failure, the key code goes through
// HostKeyFromSdl, and the result is held against the wanted key member by member.
struct KeyCase {
  const char* name;
  SDL_Keycode keycode;
  HostKey want;
};

// A wanted key that is no character. The braces leave the character out, so it keeps HostKey's
// default, and the loop below checks that too: K(Kind::kFunction, 5) asks for number 5 and no
// character set. Kinds without a number ask for 0, so only the kind tells keypad 0 from Enter.
constexpr HostKey K(Kind kind, int number = 0) {
  return {kind, number};
}
// A wanted character key. The 0 fills the number, which stands before the character in HostKey:
// Ch(U'a') asks for kCharacter, number 0, character 0x61.
constexpr HostKey Ch(char32_t c) {
  return {Kind::kCharacter, 0, c};
}

// Return, Escape, Backspace, Tab and Delete have key codes that are themselves character codes
// (13, 27, 8, 9 and 127), yet each row wants a named kind. The mapping therefore has to pick these
// out before it takes a low code for a character, and SDLK_UNKNOWN, which is 0, likewise.
TEST(HostKeyFromSdl, NamesEachKeyAsTheHostKeyItIs) {
  // SDL numbers keypad 1 to 9 in a row and puts keypad 0 after 9, so a plain offset from keypad 1
  // would give 9 for it; each digit has a row for that reason. F12 and F13 mark both sides of the
  // last function key accepted.
  const KeyCase cases[] = {
      {"Return", SDLK_RETURN, K(Kind::kEnter)},
      {"keypad Enter", SDLK_KP_ENTER, K(Kind::kKeypadEnter)},
      {"Escape", SDLK_ESCAPE, K(Kind::kEscape)},
      {"Backspace", SDLK_BACKSPACE, K(Kind::kBackspace)},
      {"Tab", SDLK_TAB, K(Kind::kTab)},
      {"Left", SDLK_LEFT, K(Kind::kLeft)},
      {"Right", SDLK_RIGHT, K(Kind::kRight)},
      {"Up", SDLK_UP, K(Kind::kUp)},
      {"Down", SDLK_DOWN, K(Kind::kDown)},
      {"Home", SDLK_HOME, K(Kind::kHome)},
      {"End", SDLK_END, K(Kind::kEnd)},
      {"Delete", SDLK_DELETE, K(Kind::kDelete)},
      {"Insert", SDLK_INSERT, K(Kind::kInsert)},
      {"Page Up", SDLK_PAGEUP, K(Kind::kPageUp)},
      {"Page Down", SDLK_PAGEDOWN, K(Kind::kPageDown)},
      {"left Alt", SDLK_LALT, K(Kind::kAlt)},
      {"right Alt", SDLK_RALT, K(Kind::kAlt)},
      {"F1", SDLK_F1, K(Kind::kFunction, 1)},
      {"F2", SDLK_F2, K(Kind::kFunction, 2)},
      {"F3", SDLK_F3, K(Kind::kFunction, 3)},
      {"F4", SDLK_F4, K(Kind::kFunction, 4)},
      {"F5", SDLK_F5, K(Kind::kFunction, 5)},
      {"F6", SDLK_F6, K(Kind::kFunction, 6)},
      {"F7", SDLK_F7, K(Kind::kFunction, 7)},
      {"F8", SDLK_F8, K(Kind::kFunction, 8)},
      {"F9", SDLK_F9, K(Kind::kFunction, 9)},
      {"F10", SDLK_F10, K(Kind::kFunction, 10)},
      {"F11", SDLK_F11, K(Kind::kFunction, 11)},
      {"F12", SDLK_F12, K(Kind::kFunction, 12)},
      {"keypad 0", SDLK_KP_0, K(Kind::kKeypadDigit, 0)},
      {"keypad 1", SDLK_KP_1, K(Kind::kKeypadDigit, 1)},
      {"keypad 2", SDLK_KP_2, K(Kind::kKeypadDigit, 2)},
      {"keypad 3", SDLK_KP_3, K(Kind::kKeypadDigit, 3)},
      {"keypad 4", SDLK_KP_4, K(Kind::kKeypadDigit, 4)},
      {"keypad 5", SDLK_KP_5, K(Kind::kKeypadDigit, 5)},
      {"keypad 6", SDLK_KP_6, K(Kind::kKeypadDigit, 6)},
      {"keypad 7", SDLK_KP_7, K(Kind::kKeypadDigit, 7)},
      {"keypad 8", SDLK_KP_8, K(Kind::kKeypadDigit, 8)},
      {"keypad 9", SDLK_KP_9, K(Kind::kKeypadDigit, 9)},
      {"keypad point", SDLK_KP_PERIOD, K(Kind::kKeypadPoint)},
      {"keypad /", SDLK_KP_DIVIDE, K(Kind::kKeypadOperator)},
      {"keypad *", SDLK_KP_MULTIPLY, K(Kind::kKeypadOperator)},
      {"keypad -", SDLK_KP_MINUS, K(Kind::kKeypadOperator)},
      {"keypad +", SDLK_KP_PLUS, K(Kind::kKeypadOperator)},
      // A key code below the scan-code range is the character it types.
      {"space", SDLK_SPACE, Ch(U' ')},
      {"a", SDLK_a, Ch(U'a')},
      {"m", SDLK_m, Ch(U'm')},
      {"z", SDLK_z, Ch(U'z')},
      {"0", SDLK_0, Ch(U'0')},
      {"slash", SDLK_SLASH, Ch(U'/')},
      {"tilde (a layout's key)", SDLK_BACKQUOTE, Ch(U'`')},
      {"e acute (a layout's key)", 0xE9, Ch(U'\u00E9')},
      // Keys the PC's keyboard has no code for, or does not see.
      {"unknown", SDLK_UNKNOWN, K(Kind::kOther)},
      {"left Shift", SDLK_LSHIFT, K(Kind::kOther)},
      {"right Ctrl", SDLK_RCTRL, K(Kind::kOther)},
      {"Caps Lock", SDLK_CAPSLOCK, K(Kind::kOther)},
      {"Num Lock", SDLK_NUMLOCKCLEAR, K(Kind::kOther)},
      {"left GUI", SDLK_LGUI, K(Kind::kOther)},
      {"F13, past the PC's keys", SDLK_F13, K(Kind::kOther)},
      {"keypad =", SDLK_KP_EQUALS, K(Kind::kOther)},
      {"Print Screen", SDLK_PRINTSCREEN, K(Kind::kOther)},
  };
  for (const KeyCase& c : cases) {
    // Names the row in every failure until this pass of the loop ends.
    SCOPED_TRACE(c.name);
    const HostKey got = HostKeyFromSdl(c.keycode);
    // Cast to int so that a mismatch prints both kinds as plain numbers. These checks don't stop
    // the test, so one run reports every wrong row.
    EXPECT_EQ(static_cast<int>(got.kind), static_cast<int>(c.want.kind));
    EXPECT_EQ(got.number, c.want.number);
    EXPECT_EQ(got.character, c.want.character);
  }
}

// Each side of Alt and Ctrl has its own bit in SDL, so either must set the one flag. The last row
// mixes left Ctrl, right Alt and Num Lock (0x0040 | 0x0200 | 0x1000 = 0x1240) to show that the
// flags are read independently.
TEST(KeyModifiersFromSdl, EitherSideOfAltAndCtrlAndNumLockAloneCount) {
  const struct {
    const char* name;
    uint16_t modifiers;
    // Flags a row doesn't name keep their defaults and are still checked, so the left Alt row also
    // fails if ctrl or num_lock comes back set.
    KeyModifiers want;
  } cases[] = {
      {"none", KMOD_NONE, {}},
      {"left Alt", KMOD_LALT, {.alt = true}},
      {"right Alt", KMOD_RALT, {.alt = true}},
      {"left Ctrl", KMOD_LCTRL, {.ctrl = true}},
      {"right Ctrl", KMOD_RCTRL, {.ctrl = true}},
      {"Num Lock", KMOD_NUM, {.num_lock = true}},
      {"Shift, Caps Lock, GUI, AltGr mode", KMOD_SHIFT | KMOD_CAPS | KMOD_GUI | KMOD_MODE, {}},
      {"Ctrl+Alt with Num Lock",
       KMOD_LCTRL | KMOD_RALT | KMOD_NUM,
       {.alt = true, .ctrl = true, .num_lock = true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const KeyModifiers got = KeyModifiersFromSdl(c.modifiers);
    EXPECT_EQ(got.alt, c.want.alt);
    EXPECT_EQ(got.ctrl, c.want.ctrl);
    EXPECT_EQ(got.num_lock, c.want.num_lock);
  }
}

}  // namespace
}  // namespace hosts::sdl
