/*
 * Turns window key events into presses on the PC's keyboard and picks out the host's own
 * fullscreen and mute keys. ReadKeyDown classifies one key with its modifiers and keeps no state;
 * KeyInput acts on the role it returns and passes text on character by character. KeyInput's one
 * piece of state is alt_waiting_, which holds back an Alt press until another key, its release or
 * a loss of focus settles it.
 */
#include "hosts/common/key_map.h"

namespace hosts {

namespace {

using Kind = HostKey::Kind;

KeyDown Code(pc::Key key) {
  return {KeyRole::kCode, key};
}

// The keypad without Num Lock is the cursor block, as on the PC; its 5
// stores nothing there. With Num Lock its digits arrive as text.
KeyDown KeypadCursorKey(HostKey key) {
  if (key.kind == Kind::kKeypadPoint) return Code(pc::keys::kDelete);
  switch (key.number) {
    case 0:
      return Code(pc::keys::kInsert);
    case 1:
      return Code(pc::keys::kEnd);
    case 2:
      return Code(pc::keys::kDown);
    case 3:
      return Code(pc::keys::kPageDown);
    case 4:
      return Code(pc::keys::kLeft);
    case 6:
      return Code(pc::keys::kRight);
    case 7:
      return Code(pc::keys::kHome);
    case 8:
      return Code(pc::keys::kUp);
    case 9:
      return Code(pc::keys::kPageUp);
    default:
      return {KeyRole::kPressOnly};
  }
}

}  // namespace

KeyDown ReadKeyDown(HostKey key, KeyModifiers modifiers) {
  const bool enter = key.kind == Kind::kEnter || key.kind == Kind::kKeypadEnter;
  // The host's keys are tested before the switch, which would otherwise make Alt+Enter a stored
  // Enter and Ctrl+M the control code 13.
  if (key.kind == Kind::kFunction && key.number == 11) return {KeyRole::kFullscreen};
  if (enter && modifiers.alt) return {KeyRole::kFullscreen};
  if (key.kind == Kind::kCharacter && key.character == U'm' && modifiers.ctrl && !modifiers.alt) {
    return {KeyRole::kMute};
  }

  switch (key.kind) {
    case Kind::kCharacter:
      // Ctrl+letter types the control codes 1..26 and no text; with Ctrl the
      // window system makes most other characters control codes that bring
      // no text either.
      if (!modifiers.ctrl) return {KeyRole::kText};
      // The letter comes unshifted, so one range is enough: Ctrl+C gives 'c' - 'a' + 1 = 3.
      if (key.character >= U'a' && key.character <= U'z') {
        return Code(pc::Key{static_cast<uint8_t>(key.character - U'a' + 1), 0});
      }
      return {KeyRole::kPressOnly};
    case Kind::kFunction:
      if (key.number >= 1 && key.number <= 10) return Code(pc::keys::Function(key.number));
      return {KeyRole::kPressOnly};
    case Kind::kKeypadDigit:
    case Kind::kKeypadPoint:
      // With Num Lock the key is left to the text event; storing it here as well would deliver it
      // twice.
      return modifiers.num_lock ? KeyDown{KeyRole::kText} : KeypadCursorKey(key);
    case Kind::kKeypadOperator:
      return {KeyRole::kText};
    case Kind::kEnter:
    case Kind::kKeypadEnter:
      return Code(pc::keys::kEnter);
    case Kind::kEscape:
      return Code(pc::keys::kEsc);
    case Kind::kBackspace:
      return Code(pc::keys::kBackspace);
    case Kind::kTab:
      return Code(pc::keys::kTab);
    case Kind::kLeft:
      return Code(pc::keys::kLeft);
    case Kind::kRight:
      return Code(pc::keys::kRight);
    case Kind::kUp:
      return Code(pc::keys::kUp);
    case Kind::kDown:
      return Code(pc::keys::kDown);
    case Kind::kHome:
      return Code(pc::keys::kHome);
    case Kind::kEnd:
      return Code(pc::keys::kEnd);
    case Kind::kDelete:
      return Code(pc::keys::kDelete);
    case Kind::kInsert:
      return Code(pc::keys::kInsert);
    case Kind::kPageUp:
      return Code(pc::keys::kPageUp);
    case Kind::kPageDown:
      return Code(pc::keys::kPageDown);
    case Kind::kAlt:
      return {KeyRole::kAlt};
    case Kind::kOther:
      break;
  }
  return {KeyRole::kPressOnly};
}

KeyInput::Step KeyInput::KeyDown(HostKey key, KeyModifiers modifiers, pc::Keyboard& keyboard) {
  // The type needs its namespace here because the method of the same name hides it.
  const hosts::KeyDown down = ReadKeyDown(key, modifiers);
  Step step;
  if (down.role == KeyRole::kFullscreen || down.role == KeyRole::kMute) {
    alt_waiting_ = false;  // it was the host's Alt
    step.toggle_fullscreen = down.role == KeyRole::kFullscreen;
    step.toggle_mute = down.role == KeyRole::kMute;
    return step;
  }
  if (down.role == KeyRole::kAlt) {
    alt_waiting_ = true;
    return step;
  }
  // A key other than Alt settles a waiting Alt as a press of its own, delivered first to keep the
  // order. For a kText key this is the only press made here, since the character itself comes
  // through Text.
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

bool KeyInput::KeyUp(HostKey key, pc::Keyboard& keyboard) {
  // An Alt already settled by a following key or a host shortcut has cleared the flag, so its
  // release adds no second press.
  if (!alt_waiting_ || key.kind != Kind::kAlt) return false;
  alt_waiting_ = false;
  keyboard.PressWithoutKey();
  return true;
}

void KeyInput::Character(char32_t c, pc::Keyboard& keyboard) {
  if (c >= 32 && c <= 126) {
    keyboard.Press(pc::keys::Char(static_cast<char>(c)));
  } else {
    keyboard.PressWithoutKey();  // a character the PC's set does not share
  }
}

bool KeyInput::Text(std::string_view utf8, pc::Keyboard& keyboard) {
  bool any = false;
  for (char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    // Presses are counted by lead bytes alone: the two bytes C3 A9 make one press, because A9 is
    // skipped. U+FFFD stands in for a non-ASCII character, as Character only needs to see a value
    // outside 32..126.
    if ((byte & 0xC0) == 0x80) continue;  // within a character begun before
    Character(byte < 0x80 ? char32_t{byte} : U'\uFFFD', keyboard);
    any = true;
  }
  return any;
}

}  // namespace hosts
