#include "gfx/edit_line.h"

#include <cstddef>
#include <span>

#include "pc/image_block.h"
#include "pc/keyboard.h"
#include "pc/screen.h"

namespace gfx {

// Geometry of the field, for a cursor column cx:
//   glyphs       columns cx .. cx + 4 of each 5-pixel cell, rows y .. y + 6
//   the cursor   columns cx .. cx + 5, rows y + 1 .. y + 8 (exclusive or)
//
// The strip that moves the characters right of the cursor covers the glyph
// rows y .. y + 6. The cursor is always hidden (its exclusive or undone)
// before a strip moves, so rows y + 7 and y + 8 hold nothing of the field
// then, and whatever lies below the field is left alone. The widest strip,
// 50 characters, is 5 x 50 + 6 = 256 columns; 4 + 256 x 7 bytes fit the
// 1001-word strip store.
//
// When editing ends, the cursor is hidden by its exclusive or, and the
// cursor's rows below the glyphs, (cx, y + 7) .. (cx + 5, y + 8), are filled
// with colour 0. Filling the whole place would wipe the glyph under a cursor
// that stands inside the text.
//
// Extended keys other than Left and Right (Up, Down, Home, End, Delete, the
// F-keys, any chr(0) and scan code) do nothing: their two-character text is
// not a character to insert.
//
// When the run is closing, polling stops and the field ends as Esc ends it.

namespace {

constexpr char kEsc = pc::keys::kEsc.ascii;
constexpr char kBackspace = pc::keys::kBackspace.ascii;
constexpr char kTab = pc::keys::kTab.ascii;
constexpr char kEnter = pc::keys::kEnter.ascii;
constexpr char kScanLeft = pc::keys::kLeft.scan;
constexpr char kScanRight = pc::keys::kRight.scan;

constexpr std::size_t kRightPartMax = 50;
constexpr int kCellPx = 5;
constexpr int kStripRows = 7;
constexpr int kCursorTopOffset = 1;
constexpr int kCursorWidth = 6;
constexpr int kCursorHeight = 8;
constexpr std::size_t kStripWords = 1001;

static_assert(pc::kBlockHeaderBytes + (kCellPx * kRightPartMax + 6) * kStripRows <=
              2 * kStripWords);

// The text from 1-based position p on, at most 50 characters, trailing
// blanks removed.
std::string RightPart(const std::string& text, std::size_t p) {
  if (p > text.size()) return {};
  std::string right = text.substr(p - 1, kRightPartMax);
  const std::size_t last = right.find_last_not_of(' ');
  right.erase(last == std::string::npos ? 0 : last + 1);
  return right;
}

class Field {
 public:
  Field(pc::Pc& pc, const FontTable& font, const CursorSprite& cursor, int y, int16_t colour)
      : screen_(pc.screen), font_(font), cursor_(cursor), y_(y), colour_(colour) {}

  void ToggleCursor(int cx) {
    screen_.Copy(cx, y_ + kCursorTopOffset, std::span<const uint8_t>(cursor_.block),
                 pc::CopyAction::kXor);
  }

  // Moves the glyphs of the n characters from column cx on by d (+5 or -5).
  void MoveStrip(int cx, std::size_t n, int d) {
    const int span_px = kCellPx * static_cast<int>(n);
    const int bottom = y_ + kStripRows - 1;
    screen_.Grab(cx, y_, cx + span_px + (d > 0 ? 5 : 4), bottom, strip_);
    screen_.Line(cx, y_, cx + span_px + 5, bottom, 0, pc::LineKind::kFilledBox);
    screen_.Copy(cx + d, y_, std::span<const uint8_t>(strip_), pc::CopyAction::kCopy);
  }

  // Draws one text at column cx; returns the column after it.
  int Draw(std::string_view text, int cx) {
    int16_t x = static_cast<int16_t>(static_cast<uint16_t>(cx));
    DrawText(screen_, font_, text, x, static_cast<int16_t>(y_), colour_, 0, 0);
    return cx + kCellPx * static_cast<int>(text.size());
  }

  // Called with the cursor shown.
  void ClearCursorPlace(int cx) {
    ToggleCursor(cx);
    screen_.Line(cx, y_ + kStripRows, cx + kCursorWidth - 1,
                 y_ + kCursorTopOffset + kCursorHeight - 1, 0, pc::LineKind::kFilledBox);
  }

 private:
  pc::Screen& screen_;
  const FontTable& font_;
  const CursorSprite& cursor_;
  int y_;
  int16_t colour_;
  pc::BlockStore strip_ = pc::MakeBlockStore(kStripWords);
};

}  // namespace

void CutCursorSprite(const pc::Screen& screen, CursorSprite& cursor) {
  screen.Grab(0, 0, kCursorWidth - 1, kCursorHeight - 1, cursor.block);
}

std::string EditLine(pc::Pc& pc, const FontTable& font, const CursorSprite& cursor, int16_t x,
                     int16_t y, int16_t width, int16_t colour) {
  Field field(pc, font, cursor, y, colour);
  const int max_chars = static_cast<int>(width) - 1;

  std::string text;
  int cx = field.Draw(" ", x);
  std::size_t p = 1;
  std::string right;

  bool editing = true;
  while (editing) {
    field.ToggleCursor(cx);  // shown
    bool acted = false;
    while (!acted) {
      const std::string key = pc.PollKey();
      if (key.empty()) {
        if (pc.closing()) {
          text.clear();
          editing = false;
          break;
        }
        continue;
      }
      if (key[0] == '\0') {
        const char scan = key.size() > 1 ? key[1] : 0;
        if (scan == kScanLeft && p > 1) {
          field.ToggleCursor(cx);
          --p;
          cx -= kCellPx;
          right = RightPart(text, p);
          acted = true;
        } else if (scan == kScanRight && !right.empty()) {
          field.ToggleCursor(cx);
          ++p;
          cx += kCellPx;
          right = RightPart(text, p);
          acted = true;
        }
        continue;  // any other extended key, or a move that cannot be made
      }
      const char ch = key[0];
      if (ch == kEsc) {
        text.clear();
        editing = false;
        break;
      }
      if (ch == kEnter || ch == kTab) {
        editing = false;
        break;
      }
      if (ch == kBackspace) {
        if (p == 1) continue;
        --p;
        text = text.substr(0, p - 1) + right;
        field.ToggleCursor(cx);
        field.MoveStrip(cx, right.size(), -kCellPx);
        cx -= kCellPx;
        acted = true;
        continue;
      }
      if (static_cast<int>(text.size()) >= max_chars) continue;
      right = RightPart(text, p);
      const std::string left = text.substr(0, p - 1);
      ++p;
      text = left + key + right;
      field.ToggleCursor(cx);
      field.MoveStrip(cx, right.size(), kCellPx);
      cx = field.Draw(key, cx);
      acted = true;
    }
  }
  field.ClearCursorPlace(cx);
  return text;
}

}  // namespace gfx
