// SDL key events as the PC's keyboard sees them: which key-down stores a key,
// which only counts as a press, which is left to text input or to the host,
// and how a run of events reaches the keyboard.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/key_map.h"

namespace platform::sdl {
namespace {

// Expects a key that is stored under a code. The constants below give only a role, so their code
// keeps its default and the table also checks that such keys carry no code.
KeyDown Code(Key key) {
  return {KeyRole::kCode, key};
}
constexpr KeyDown kHost{KeyRole::kHost};
constexpr KeyDown kText{KeyRole::kText};
constexpr KeyDown kAlt{KeyRole::kAlt};
constexpr KeyDown kPressOnly{KeyRole::kPressOnly};

// The role rests on keycode and modifiers together, so the same key comes back in several rows.
// SDLK_RETURN is a stored Enter alone or with Ctrl but the host's with Alt, and SDLK_a is text
// alone, code 1 with Ctrl, and text again with Alt.
TEST(ReadKeyDown, TellsEachKeyItsRole) {
  const struct {
    const char* name;
    // An SDL keycode follows the keyboard layout, not the key's position. A character key is named
    // by its Unicode value, which is how 0xE9 can stand for a key that has no SDLK_ constant.
    int32_t keycode;
    // SDL's KMOD_ bits as held at the event. Left and right have separate bits, so the rows use
    // both sides for Alt and for Ctrl.
    uint16_t modifiers;
    KeyDown want;
  } cases[] = {
      // The host's own keys.
      {"F11", SDLK_F11, KMOD_NONE, kHost},
      {"Shift+F11", SDLK_F11, KMOD_LSHIFT, kHost},
      {"Alt+Enter", SDLK_RETURN, KMOD_LALT, kHost},
      {"AltGr+keypad Enter", SDLK_KP_ENTER, KMOD_RALT, kHost},
      // Keys the BIOS stores, from key-down.
      {"Enter", SDLK_RETURN, KMOD_NONE, Code(keys::kEnter)},
      {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, Code(keys::kEnter)},
      {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, Code(keys::kEnter)},
      {"Esc", SDLK_ESCAPE, KMOD_NONE, Code(keys::kEsc)},
      {"Backspace", SDLK_BACKSPACE, KMOD_NONE, Code(keys::kBackspace)},
      {"Tab", SDLK_TAB, KMOD_NONE, Code(keys::kTab)},
      {"Left", SDLK_LEFT, KMOD_NONE, Code(keys::kLeft)},
      {"Right", SDLK_RIGHT, KMOD_NONE, Code(keys::kRight)},
      {"Up", SDLK_UP, KMOD_NONE, Code(keys::kUp)},
      {"Down", SDLK_DOWN, KMOD_NONE, Code(keys::kDown)},
      {"Home", SDLK_HOME, KMOD_NONE, Code(keys::kHome)},
      {"End", SDLK_END, KMOD_NONE, Code(keys::kEnd)},
      {"Delete", SDLK_DELETE, KMOD_NONE, Code(keys::kDelete)},
      {"Insert", SDLK_INSERT, KMOD_NONE, Code(keys::kInsert)},
      {"Page Up", SDLK_PAGEUP, KMOD_NONE, Code(keys::kPageUp)},
      {"Page Down", SDLK_PAGEDOWN, KMOD_NONE, Code(keys::kPageDown)},
      {"F1", SDLK_F1, KMOD_NONE, Code(keys::Function(1))},
      {"F10", SDLK_F10, KMOD_NONE, Code(keys::Function(10))},
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, Code(Key{1, 0})},
      {"Ctrl+Z", SDLK_z, KMOD_RCTRL, Code(Key{26, 0})},
      // The keypad: the cursor block without Num Lock, digits as text with it.
      {"keypad 7", SDLK_KP_7, KMOD_NONE, Code(keys::kHome)},
      {"keypad 8", SDLK_KP_8, KMOD_NONE, Code(keys::kUp)},
      {"keypad 9", SDLK_KP_9, KMOD_NONE, Code(keys::kPageUp)},
      {"keypad 4", SDLK_KP_4, KMOD_NONE, Code(keys::kLeft)},
      {"keypad 6", SDLK_KP_6, KMOD_NONE, Code(keys::kRight)},
      {"keypad 1", SDLK_KP_1, KMOD_NONE, Code(keys::kEnd)},
      {"keypad 2", SDLK_KP_2, KMOD_NONE, Code(keys::kDown)},
      {"keypad 3", SDLK_KP_3, KMOD_NONE, Code(keys::kPageDown)},
      {"keypad 0", SDLK_KP_0, KMOD_NONE, Code(keys::kInsert)},
      {"keypad point", SDLK_KP_PERIOD, KMOD_NONE, Code(keys::kDelete)},
      {"keypad 5", SDLK_KP_5, KMOD_NONE, kPressOnly},
      {"Num Lock keypad 7", SDLK_KP_7, KMOD_NUM, kText},
      {"Num Lock keypad 0", SDLK_KP_0, KMOD_NUM, kText},
      {"Num Lock keypad point", SDLK_KP_PERIOD, KMOD_NUM, kText},
      {"keypad plus", SDLK_KP_PLUS, KMOD_NONE, kText},
      {"keypad divide", SDLK_KP_DIVIDE, KMOD_NUM, kText},
      // Characters: text input brings them, whatever the layout.
      {"a", SDLK_a, KMOD_NONE, kText},
      {"Shift+a", SDLK_a, KMOD_LSHIFT, kText},
      {"Alt+a", SDLK_a, KMOD_LALT, kText},
      {"space", SDLK_SPACE, KMOD_NONE, kText},
      {"1", SDLK_1, KMOD_NONE, kText},
      {"e acute of a French layout", 0xE9, KMOD_NONE, kText},
      // Ctrl with a character other than a letter brings no text.
      {"Ctrl+1", SDLK_1, KMOD_LCTRL, kPressOnly},
      {"Ctrl+[", SDLK_LEFTBRACKET, KMOD_LCTRL, kPressOnly},
      // Alt waits to see whether Enter follows.
      {"left Alt", SDLK_LALT, KMOD_NONE, kAlt},
      {"right Alt", SDLK_RALT, KMOD_NONE, kAlt},
      // Presses that store nothing.
      {"left Shift", SDLK_LSHIFT, KMOD_NONE, kPressOnly},
      {"right Shift", SDLK_RSHIFT, KMOD_LSHIFT, kPressOnly},
      {"left Ctrl", SDLK_LCTRL, KMOD_NONE, kPressOnly},
      {"right Ctrl", SDLK_RCTRL, KMOD_NONE, kPressOnly},
      {"left GUI", SDLK_LGUI, KMOD_NONE, kPressOnly},
      {"right GUI", SDLK_RGUI, KMOD_NONE, kPressOnly},
      {"AltGr", SDLK_MODE, KMOD_NONE, kPressOnly},
      {"Caps Lock", SDLK_CAPSLOCK, KMOD_NONE, kPressOnly},
      {"Num Lock", SDLK_NUMLOCKCLEAR, KMOD_NONE, kPressOnly},
      {"Scroll Lock", SDLK_SCROLLLOCK, KMOD_NONE, kPressOnly},
      {"Pause", SDLK_PAUSE, KMOD_NONE, kPressOnly},
      {"Print Screen", SDLK_PRINTSCREEN, KMOD_NONE, kPressOnly},
      {"Menu", SDLK_APPLICATION, KMOD_NONE, kPressOnly},
      {"F12", SDLK_F12, KMOD_NONE, kPressOnly},
      {"a key SDL does not know", SDLK_UNKNOWN, KMOD_NONE, kPressOnly},
  };
  for (const auto& c : cases) {
    const KeyDown got = ReadKeyDown(c.keycode, c.modifiers);
    // Compared as integers so that a failure prints two numbers; the row's name tells which key it
    // was.
    EXPECT_EQ(static_cast<int>(got.role), static_cast<int>(c.want.role)) << c.name;
    // Checked for every role, so a host, text, Alt or press-only key that came back with a code
    // would fail here.
    EXPECT_EQ(got.code, c.want.code) << c.name;
  }
}

// One step of a scripted run of events. Only the fields its kind needs are read: keycode and
// modifiers for kDown, keycode for kUp, text for kText, none for kFocusLost.
struct Event {
  enum Kind { kDown, kUp, kText, kFocusLost } kind;
  int32_t keycode = 0;
  uint16_t modifiers = 0;
  // UTF-8, as SDL delivers text input. The pointer is not owned, so it must outlive the event; the
  // cases pass string literals.
  const char* text = "";
};
Event Down(int32_t keycode, uint16_t modifiers = KMOD_NONE) {
  return {Event::kDown, keycode, modifiers};
}
// Takes no modifiers because KeyInput::KeyUp is given none.
Event Up(int32_t keycode) {
  return {Event::kUp, keycode};
}
Event Text(const char* text) {
  return {Event::kText, 0, 0, text};
}
Event FocusLost() {
  return {Event::kFocusLost};
}

// Plays each script into its own KeyInput and Keyboard and checks the press count after every
// event, then what was stored. In Alt+F1 the count stays 0 at Alt, which is held back, and goes to
// 2 at F1: first the waiting Alt, then F1 itself.
TEST(KeyInput, CountsEveryPressOnceAndStoresOnlyKeysWithACode) {
  const struct {
    const char* name;
    std::vector<Event> events;
    // Running totals, not steps, one for each event. A text event may add several: the three
    // characters of the last case take the count from 0 to 3, although the middle one, which the
    // PC lacks, stores nothing.
    std::vector<uint64_t> presses_after;  // the keyboard's count after each event
    // A key without a character reads as two bytes, the first zero. Alt+F1's string is therefore
    // built with an explicit length, since a plain C string would end at that zero and expect
    // nothing.
    std::string stored;                   // what PollKey then reads, in order
    // How many key-downs in the whole script ask for the fullscreen switch.
    int toggles;
  } cases[] = {
      {"Shift alone", {Down(SDLK_LSHIFT), Up(SDLK_LSHIFT)}, {1, 1}, "", 0},
      {"Shift+a",
       {Down(SDLK_LSHIFT), Down(SDLK_a, KMOD_LSHIFT), Text("A"), Up(SDLK_a), Up(SDLK_LSHIFT)},
       {1, 1, 2, 2, 2},
       "A",
       0},
      {"Caps Lock, then Ctrl+C",
       {Down(SDLK_CAPSLOCK), Down(SDLK_LCTRL), Down(SDLK_c, KMOD_LCTRL | KMOD_CAPS)},
       {1, 2, 3},
       "\x03",
       0},
      {"Enter", {Down(SDLK_RETURN)}, {1}, "\r", 0},
      {"F11", {Down(SDLK_F11), Up(SDLK_F11)}, {0, 0}, "", 1},
      {"Alt+Enter",
       {Down(SDLK_LALT), Down(SDLK_RETURN, KMOD_LALT), Up(SDLK_LALT)},
       {0, 0, 0},
       "",
       1},
      {"Alt alone: a press at its release", {Down(SDLK_LALT), Up(SDLK_LALT)}, {0, 1}, "", 0},
      {"Alt held: one press", {Down(SDLK_LALT), Down(SDLK_LALT), Up(SDLK_LALT)}, {0, 0, 1}, "", 0},
      {"Alt+x: Alt's press comes before x's",
       {Down(SDLK_LALT), Down(SDLK_x, KMOD_LALT), Text("x"), Up(SDLK_LALT)},
       {0, 1, 2, 2},
       "x",
       0},
      {"Alt+F1", {Down(SDLK_RALT), Down(SDLK_F1, KMOD_RALT)}, {0, 2}, std::string("\0;", 2), 0},
      {"Alt, then the window loses focus",
       {Down(SDLK_LALT), FocusLost(), Up(SDLK_LALT)},
       {0, 0, 0},
       "",
       0},
      {"other keys' releases do nothing",
       {Down(SDLK_LSHIFT), Up(SDLK_LSHIFT), Up(SDLK_a)},
       {1, 1, 1},
       "",
       0},
      {"a character the PC lacks", {Down(0xE9), Text("\xC3\xA9")}, {0, 1}, "", 0},
      {"text of several characters",
       {Text("a\xE2\x82\xAC"
             "b")},
       {3},
       "ab",
       0},
  };
  for (const auto& c : cases) {
    // The loop indexes both lists by event, so a shorter count list would be read past its end.
    // ASSERT leaves the whole test here, skipping the cases that follow.
    ASSERT_EQ(c.events.size(), c.presses_after.size()) << c.name;
    // New for each case, so an Alt still waiting at the end of one script, or its count and stored
    // keys, cannot leak into the next.
    KeyInput input;
    Keyboard keyboard;
    int toggles = 0;
    for (size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      // Taken before the event is handled, to tell afterwards whether this event alone moved the
      // count.
      const uint64_t before = keyboard.presses();
      // Stays false for a lost focus, which reports nothing; the check below then also demands
      // that losing focus adds no press.
      bool pressed = false;
      switch (e.kind) {
        case Event::kDown: {
          // The key goes to the keyboard inside this call; the step only reports whether a press
          // was counted and whether the host should switch fullscreen.
          KeyInput::Step step = input.KeyDown(e.keycode, e.modifiers, keyboard);
          toggles += step.toggle_fullscreen ? 1 : 0;
          pressed = step.pressed;
          break;
        }
        case Event::kUp:
          // A release counts only when it ends an Alt that was still waiting: Alt alone goes from
          // 0 to 1 here, while Shift, counted at its key-down, stays at 1.
          pressed = input.KeyUp(e.keycode, keyboard);
          break;
        case Event::kText:
          pressed = input.Text(e.text, keyboard);
          break;
        case Event::kFocusLost:
          // Drops a waiting Alt, so the release that follows in that case finds nothing to count
          // and the total stays 0.
          input.FocusLost();
          break;
      }
      EXPECT_EQ(keyboard.presses(), c.presses_after[i]) << c.name << ", event " << i;
      // The returned flag must agree with the keyboard's own count. It says whether, not how many:
      // Alt+F1 adds two presses in one event and still reports a single true.
      EXPECT_EQ(pressed, keyboard.presses() != before) << c.name << ", event " << i;
    }
    std::string stored;
    // An empty string means no key is left. A two-byte key that starts with zero is not empty, so
    // it does not end the loop early.
    for (std::string key = keyboard.PollKey(); !key.empty(); key = keyboard.PollKey())
      stored += key;
    EXPECT_EQ(stored, c.stored) << c.name;
    EXPECT_EQ(toggles, c.toggles) << c.name;
  }
}

}  // namespace
}  // namespace platform::sdl
