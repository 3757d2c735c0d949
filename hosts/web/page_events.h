#pragma once
// The page's events as web_host.js queues them and web_host.cpp reads them:
// records of kRecordFields ints, the kind first, handed over one at a time
// by kwad_web_next_event.
//
// This file is the only place the protocol's numbers are written. The build
// makes the page's side from it (page_events_js.cmake writes page_events.js),
// and web_host.js names them as {{{ kwadPage.Field.kRepeat }}}, which the link
// replaces by the number, so both sides always agree; a name missing here
// stops the link. The script reads each enum as `enum class Name : int32_t {`,
// one `kName = number,` a line (comments allowed), and `};`, and each constant
// as `inline constexpr int32_t kName = number;`: anything else there stops
// the build, so keep to that form (the last comma keeps clang-format from
// joining an enum on one line).

#include <array>
#include <cstddef>
#include <cstdint>

namespace hosts::web {

enum class PageEvent : int32_t {
  kPointer = 1,     // the pointer moved, or a button goes down on the canvas
  kButton = 2,      // a button went down or up
  kKey = 3,         // a key went down
  kAltUp = 4,       // Alt was let go
  kFocusLost = 5,   // the page lost the focus
  kMuteButton = 6,  // the page's sound button was clicked
};

// Where a record keeps what, by its kind; fields a kind leaves unused are 0.
enum class Field : int32_t {
  kKind = 0,  // a PageEvent
  // kPointer: the pointer in CSS pixels from the canvas's top left corner
  // (outside it off the canvas), and the size the canvas is shown at.
  kPointerX = 1,
  kPointerY = 2,
  kShownWidth = 3,
  kShownHeight = 4,
  // kButton: MouseEvent.button (see PointerButton), and 1 down or 0 up.
  kButton = 1,
  kButtonDown = 2,
  // kKey: a character's code (above 0) or a NamedKey; the n of Fn for
  // NamedKey::kFunction; Modifier bits; 1 for a held key's repeat.
  kKeyCode = 1,
  kFunctionNumber = 2,
  kModifiers = 3,
  kRepeat = 4,
};

inline constexpr int32_t kRecordFields = 5;

// The keys that name no character, as Field::kKeyCode gives them.
enum class NamedKey : int32_t {
  kOther = 0,  // any key not named here (Shift, Ctrl, ...): a press that stores nothing
  kEnter = -1,
  kEscape = -2,
  kBackspace = -3,
  kTab = -4,
  kLeft = -5,
  kRight = -6,
  kUp = -7,
  kDown = -8,
  kFunction = -9,  // F1..F11
  kAlt = -10,
};

// The bits of Field::kModifiers.
enum class Modifier : int32_t {
  kCtrl = 1,
  kAlt = 2,
};

// MouseEvent.button, which the page passes on as the browser numbers it.
enum class PointerButton : int32_t {
  kLeft = 0,
  kMiddle = 1,
  kRight = 2,
};

// One record, filled by kwad_web_next_event.
struct PageEventRecord {
  std::array<int32_t, kRecordFields> fields{};

  int32_t operator[](Field field) const { return fields[static_cast<size_t>(field)]; }
  PageEvent kind() const { return static_cast<PageEvent>((*this)[Field::kKind]); }
  bool Has(Modifier modifier) const {
    return ((*this)[Field::kModifiers] & static_cast<int32_t>(modifier)) != 0;
  }
};

}  // namespace hosts::web
