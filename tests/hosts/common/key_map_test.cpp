// Key events as the PC's keyboard sees them: which key-down stores a key,
// which only counts as a press, which is left to text input or to the host,
// and how a run of events reaches the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/common/key_map.h"

namespace hosts {
namespace {

// The wanted result for a key that is stored at key-down. The constants below name only a role and
// leave the code at KeyDown's default, so the table's comparison of codes also checks that no
// stray key comes with those roles.
KeyDown Code(pc::Key key) {
  return {KeyRole::kCode, key};
}
constexpr KeyDown kHost{KeyRole::kFullscreen};
constexpr KeyDown kMute{KeyRole::kMute};
constexpr KeyDown kText{KeyRole::kText};
constexpr KeyDown kAlt{KeyRole::kAlt};
constexpr KeyDown kPressOnly{KeyRole::kPressOnly};

using Kind = HostKey::Kind;
constexpr HostKey K(Kind kind) {
  return {kind};
}
constexpr HostKey F(int n) {
  return {Kind::kFunction, n};
}
constexpr HostKey Pad(int digit) {
  return {Kind::kKeypadDigit, digit};
}
// The 0 fills the number field, which a character does not use, so that c lands in the third one.
constexpr HostKey Ch(char32_t c) {
  return {Kind::kCharacter, 0, c};
}
// The modifiers held at the moment of an event. They travel beside the key, so a test of Ctrl+C
// sets ctrl here and need not send Ctrl's own key-down first.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kAltHeld{.alt = true};
constexpr KeyModifiers kCtrlHeld{.ctrl = true};
constexpr KeyModifiers kNumLock{.num_lock = true};

// ReadKeyDown gets its answer from the key and the modifiers alone, so the rows stand in any
// order. The same key can appear under several modifiers: Enter stores a key alone or with Ctrl,
// but belongs to the host with Alt.
TEST(ReadKeyDown, TellsEachKeyItsRole) {
  // Ctrl with a letter stores the letter's place in the alphabet: a gives 1 and z gives 26. Ctrl+M
  // would be 13 by that count, but the host takes it for the sound first. Num Lock turns keypad 7
  // from Home into text, while keypad Enter stays Enter under it.
  const struct {
    const char* name;
    HostKey key;
    KeyModifiers modifiers;
    KeyDown want;
  } cases[] = {
      // The host's own keys.
      {"F11", F(11), kNone, kHost},
      {"Ctrl+F11", F(11), kCtrlHeld, kHost},
      {"Alt+Enter", K(Kind::kEnter), kAltHeld, kHost},
      {"AltGr+keypad Enter", K(Kind::kKeypadEnter), kAltHeld, kHost},
      {"Ctrl+M", Ch(U'm'), kCtrlHeld, kMute},
      {"M alone is text", Ch(U'm'), kNone, kText},
      // Keys the BIOS stores, from key-down.
      {"Enter", K(Kind::kEnter), kNone, Code(pc::keys::kEnter)},
      {"keypad Enter", K(Kind::kKeypadEnter), kNumLock, Code(pc::keys::kEnter)},
      {"Ctrl+Enter", K(Kind::kEnter), kCtrlHeld, Code(pc::keys::kEnter)},
      {"Esc", K(Kind::kEscape), kNone, Code(pc::keys::kEsc)},
      {"Backspace", K(Kind::kBackspace), kNone, Code(pc::keys::kBackspace)},
      {"Tab", K(Kind::kTab), kNone, Code(pc::keys::kTab)},
      {"Left", K(Kind::kLeft), kNone, Code(pc::keys::kLeft)},
      {"Right", K(Kind::kRight), kNone, Code(pc::keys::kRight)},
      {"Up", K(Kind::kUp), kNone, Code(pc::keys::kUp)},
      {"Down", K(Kind::kDown), kNone, Code(pc::keys::kDown)},
      {"Home", K(Kind::kHome), kNone, Code(pc::keys::kHome)},
      {"End", K(Kind::kEnd), kNone, Code(pc::keys::kEnd)},
      {"Delete", K(Kind::kDelete), kNone, Code(pc::keys::kDelete)},
      {"Insert", K(Kind::kInsert), kNone, Code(pc::keys::kInsert)},
      {"Page Up", K(Kind::kPageUp), kNone, Code(pc::keys::kPageUp)},
      {"Page Down", K(Kind::kPageDown), kNone, Code(pc::keys::kPageDown)},
      {"F1", F(1), kNone, Code(pc::keys::Function(1))},
      {"F10", F(10), kNone, Code(pc::keys::Function(10))},
      {"Ctrl+A", Ch(U'a'), kCtrlHeld, Code(pc::Key{1, 0})},
      {"Ctrl+Z", Ch(U'z'), kCtrlHeld, Code(pc::Key{26, 0})},
      // The keypad: the cursor block without Num Lock, digits as text with it.
      {"keypad 7", Pad(7), kNone, Code(pc::keys::kHome)},
      {"keypad 8", Pad(8), kNone, Code(pc::keys::kUp)},
      {"keypad 9", Pad(9), kNone, Code(pc::keys::kPageUp)},
      {"keypad 4", Pad(4), kNone, Code(pc::keys::kLeft)},
      {"keypad 6", Pad(6), kNone, Code(pc::keys::kRight)},
      {"keypad 1", Pad(1), kNone, Code(pc::keys::kEnd)},
      {"keypad 2", Pad(2), kNone, Code(pc::keys::kDown)},
      {"keypad 3", Pad(3), kNone, Code(pc::keys::kPageDown)},
      {"keypad 0", Pad(0), kNone, Code(pc::keys::kInsert)},
      {"keypad point", K(Kind::kKeypadPoint), kNone, Code(pc::keys::kDelete)},
      {"keypad 5", Pad(5), kNone, kPressOnly},
      {"Num Lock keypad 7", Pad(7), kNumLock, kText},
      {"Num Lock keypad 0", Pad(0), kNumLock, kText},
      {"Num Lock keypad point", K(Kind::kKeypadPoint), kNumLock, kText},
      {"keypad plus", K(Kind::kKeypadOperator), kNone, kText},
      {"keypad divide", K(Kind::kKeypadOperator), kNumLock, kText},
      // Characters: text input brings them, whatever the layout.
      {"a", Ch(U'a'), kNone, kText},
      {"Alt+a", Ch(U'a'), kAltHeld, kText},
      {"space", Ch(U' '), kNone, kText},
      {"1", Ch(U'1'), kNone, kText},
      {"e acute of a French layout", Ch(0xE9), kNone, kText},
      // Ctrl with a character other than a letter brings no text.
      {"Ctrl+1", Ch(U'1'), kCtrlHeld, kPressOnly},
      {"Ctrl+[", Ch(U'['), kCtrlHeld, kPressOnly},
      // Alt waits to see whether Enter follows.
      {"Alt", K(Kind::kAlt), kNone, kAlt},
      // Presses that store nothing: Shift, Ctrl, the locks, F11's neighbours.
      {"a key the PC lacks", K(Kind::kOther), kNone, kPressOnly},
      {"F12", F(12), kNone, kPressOnly},
  };
  for (const auto& c : cases) {
    const KeyDown got = ReadKeyDown(c.key, c.modifiers);
    // The roles are compared as ints so that a failure prints plain numbers.
    EXPECT_EQ(static_cast<int>(got.role), static_cast<int>(c.want.role)) << c.name;
    EXPECT_EQ(got.code, c.want.code) << c.name;
  }
}

// One window event. The kind decides which fields count: a key-down uses key and modifiers, a
// key-up only the key, text only the string, and a loss of focus none of them.
struct Event {
  enum Kind { kDown, kUp, kText, kFocusLost } kind;
  HostKey key{};
  KeyModifiers modifiers{};
  const char* text = "";
};
Event Down(HostKey key, KeyModifiers modifiers = kNone) {
  return {Event::kDown, key, modifiers};
}
Event Up(HostKey key) {
  return {Event::kUp, key};
}
Event Text(const char* text) {
  return {Event::kText, {}, {}, text};
}
Event FocusLost() {
  return {Event::kFocusLost};
}

// These three are equal values, named apart only to make the runs below readable. KeyInput can't
// tell Shift from Ctrl by them; it learns that Ctrl is held from the modifiers of a later event.
const HostKey kShiftKey = K(Kind::kOther);
const HostKey kCtrlKey = K(Kind::kOther);
const HostKey kCapsLockKey = K(Kind::kOther);
const HostKey kAltKey = K(Kind::kAlt);

// Alt is the case that needs memory: its key-down counts nothing until a later event settles it.
// With Enter it becomes a fullscreen switch and no press; with another key its press is counted
// just ahead of that key's; released alone it counts then; after a loss of focus it never counts.
TEST(KeyInput, CountsEveryPressOnceAndStoresOnlyKeysWithACode) {
  const struct {
    const char* name;
    std::vector<Event> events;
    // A running total, not the rise at each event. Alt+F1 gives 0, then 2, since F1's key-down
    // brings Alt's waiting press and its own. A character that the PC lacks still counts: a, the
    // euro sign and b give 3 presses but store only "ab".
    std::vector<uint64_t> presses_after;  // the keyboard's count after each event
    // A std::string because a stored key can begin with a zero byte. F1 is given with its length
    // of 2, or the string would end at that zero. The euro sign's bytes stand in a literal apart
    // from "b", which would otherwise be read as one more hex digit.
    std::string stored;                   // what PollKey then reads, in order
    int toggles;
  } cases[] = {
      {"Shift alone", {Down(kShiftKey), Up(kShiftKey)}, {1, 1}, "", 0},
      {"Shift+a",
       {Down(kShiftKey), Down(Ch(U'a')), Text("A"), Up(Ch(U'a')), Up(kShiftKey)},
       {1, 1, 2, 2, 2},
       "A",
       0},
      {"Caps Lock, then Ctrl+C",
       {Down(kCapsLockKey), Down(kCtrlKey), Down(Ch(U'c'), kCtrlHeld)},
       {1, 2, 3},
       "\x03",
       0},
      {"Enter", {Down(K(Kind::kEnter))}, {1}, "\r", 0},
      {"F11", {Down(F(11)), Up(F(11))}, {0, 0}, "", 1},
      {"Alt+Enter",
       {Down(kAltKey), Down(K(Kind::kEnter), kAltHeld), Up(kAltKey)},
       {0, 0, 0},
       "",
       1},
      {"Alt alone: a press at its release", {Down(kAltKey), Up(kAltKey)}, {0, 1}, "", 0},
      {"Alt held: one press", {Down(kAltKey), Down(kAltKey), Up(kAltKey)}, {0, 0, 1}, "", 0},
      {"Alt+x: Alt's press comes before x's",
       {Down(kAltKey), Down(Ch(U'x'), kAltHeld), Text("x"), Up(kAltKey)},
       {0, 1, 2, 2},
       "x",
       0},
      {"Alt+F1", {Down(kAltKey), Down(F(1), kAltHeld)}, {0, 2}, std::string("\0;", 2), 0},
      {"Alt, then the window loses focus",
       {Down(kAltKey), FocusLost(), Up(kAltKey)},
       {0, 0, 0},
       "",
       0},
      {"other keys' releases do nothing",
       {Down(kShiftKey), Up(kShiftKey), Up(Ch(U'a'))},
       {1, 1, 1},
       "",
       0},
      {"a character the PC lacks", {Down(Ch(0xE9)), Text("\xC3\xA9")}, {0, 1}, "", 0},
      {"text of several characters",
       {Text("a\xE2\x82\xAC"
             "b")},
       {3},
       "ab",
       0},
  };
  for (const auto& c : cases) {
    // A row with too few counts would be read past its end below, so the test stops here.
    ASSERT_EQ(c.events.size(), c.presses_after.size()) << c.name;
    // A new input and keyboard for each row: the Alt+F1 row ends with Alt still down, and that
    // must not leak into the next.
    KeyInput input;
    pc::Keyboard keyboard;
    int toggles = 0;
    for (size_t i = 0; i < c.events.size(); ++i) {
      const Event& e = c.events[i];
      const uint64_t before = keyboard.presses();
      // Stays false for a loss of focus, which reports nothing, so the check below then demands
      // that the count stood still.
      bool pressed = false;
      switch (e.kind) {
        case Event::kDown: {
          KeyInput::Step step = input.KeyDown(e.key, e.modifiers, keyboard);
          toggles += step.toggle_fullscreen ? 1 : 0;
          pressed = step.pressed;
          break;
        }
        case Event::kUp:
          pressed = input.KeyUp(e.key, keyboard);
          break;
        // One answer for the whole string: true says that at least one press was counted, even
        // when the count rose by three.
        case Event::kText:
          pressed = input.Text(e.text, keyboard);
          break;
        case Event::kFocusLost:
          input.FocusLost();
          break;
      }
      EXPECT_EQ(keyboard.presses(), c.presses_after[i]) << c.name << ", event " << i;
      // The returned flag must agree with the keyboard at each event, in both directions: no press
      // unreported, and none reported that the keyboard did not count.
      EXPECT_EQ(pressed, keyboard.presses() != before) << c.name << ", event " << i;
    }
    std::string stored;
    // Reads until PollKey has no key left, which it tells by an empty string. A key that starts
    // with a zero byte does not end the loop, because empty() looks at the length.
    for (std::string key = keyboard.PollKey(); !key.empty(); key = keyboard.PollKey())
      stored += key;
    EXPECT_EQ(stored, c.stored) << c.name;
    EXPECT_EQ(toggles, c.toggles) << c.name;
  }
}

// The sound switch is the host's alone: the PC sees no press at all.
TEST(KeyInput, CtrlMTogglesTheSoundAndReachesNothing) {
  KeyInput input;
  pc::Keyboard keyboard;
  KeyInput::Step step = input.KeyDown(Ch(U'm'), kCtrlHeld, keyboard);
  // The two switches are separate flags of one step, so the test also checks that Ctrl+M leaves
  // fullscreen alone.
  EXPECT_TRUE(step.toggle_mute);
  EXPECT_FALSE(step.toggle_fullscreen);
  EXPECT_FALSE(step.pressed);
  EXPECT_EQ(keyboard.presses(), 0u);
}

}  // namespace
}  // namespace hosts
