/*
 * Drives the one-line text field of gfx::EditLine with scripted keys and checks the text it
 * returns and the pixels it leaves. Run installs a KeyScript as the host's driver; at each key
 * poll the script stores the screen and then supplies the next key, so a test can look back at the
 * field after a given number of keys. The expected picture is built apart from EditLine by TextArt
 * and WithCursor, and FieldArt turns the real pixels into the same letters. A test that runs the
 * field more than once clears the screen in between, since old text would show in the next
 * picture.
 */
#include "gfx/edit_line.h"

#include "gfx_fixture.h"
#include "pc/keyboard.h"

namespace gfx_test {
namespace {

using pc::Key;
namespace keys = pc::keys;

// Has to differ from the ink colour 15 and from 0, so that ink, cursor and their overlap, 15 ^ 7 =
// 8, stay three distinct colours in the art.
constexpr int kCursorColour = 7;

// Presses the next key at each keyboard poll, keeping the screen as it was
// just before; asks the run to close when the keys run out.
class KeyScript : public hosts::headless::Driver {
 public:
  explicit KeyScript(std::vector<Key> keys) : keys_(std::move(keys)) {}

  // Waits of other kinds are ignored, so the stored screens count key polls alone and stay in step
  // with the keys.
  void AtInputPoint(pc::WaitKind kind, pc::Pc& pc, hosts::headless::HeadlessHost&) override {
    if (kind != pc::WaitKind::kKeyPoll) return;
    // Stored before the press: entry 0 is the field before any key, entry n the result of key n.
    screens_.push_back(pc.screen.pixels());
    if (next_ < keys_.size()) {
      pc.keyboard.Press(keys_[next_++]);
    } else {
      // Without this, a script with no Esc, Enter or Tab would leave the field waiting for a key
      // that never comes.
      pc.RequestClose();
    }
  }

  // The screen after the first `n` keys were handled.
  const pc::Screen::Pixels& ScreenAfter(std::size_t n) const { return screens_.at(n); }
  std::size_t polls() const { return screens_.size(); }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  std::vector<pc::Screen::Pixels> screens_;
};

std::vector<Key> Typed(std::string_view text) {
  std::vector<Key> out;
  for (char c : text) out.push_back(keys::Char(c));
  return out;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class EditLineTest : public GfxTest {
 protected:
  EditLineTest() {
    // Both ends are included, so the box is 6 wide and 8 high, the size WithCursor paints. It is
    // wiped once cut, or it would stay on the screen under test.
    pc_.screen.Line(0, 0, 5, 7, kCursorColour, pc::LineKind::kFilledBox);
    gfx::CutCursorSprite(pc_.screen, cursor_);
    pc_.screen.Clear();
  }

  std::string Run(const std::vector<Key>& keys, int16_t width = 10, int16_t x = 10,
                  int16_t y = 20) {
    script_ = std::make_unique<KeyScript>(keys);
    host_.set_driver(script_.get());
    return gfx::EditLine(pc_, font_, cursor_, x, y, width, 15);
  }

  // The field's rows y .. y + 8 from column 10 on, as art: 'W' glyph ink,
  // 'c' the cursor, 'x' the cursor over ink.
  static std::vector<std::string> FieldArt(const pc::Screen::Pixels& pixels, int w = 30) {
    pc::Screen screen;
    screen.WritablePixels() = pixels;
    return Art(screen, 10, 20, w, 9, {{15, 'W'}, {kCursorColour, 'c'}, {15 ^ kCursorColour, 'x'}});
  }
  std::vector<std::string> FieldArt() const { return FieldArt(pc_.screen.pixels()); }

  gfx::FontTable font_ = TestFont();
  gfx::CursorSprite cursor_;
  std::unique_ptr<KeyScript> script_;
};

// Columns 10..39: the blank cell, then the glyphs of `text` from column 15.
std::vector<std::string> TextArt(std::string_view text, int w = 30) {
  // Seven glyph rows and two below them that only the cursor reaches. Five characters fit in 30
  // columns, the fifth ending at 5 + 5 * 4 + 4 = 29; a longer text needs a larger w.
  std::vector<std::string> rows(9, std::string(w, '.'));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    const auto& glyph = GlyphRows(text[i]);
    for (int r = 0; r < 7; ++r) {
      for (int c = 0; c < 5; ++c) {
        if (glyph[r][c] == '#') rows[r][5 + 5 * i + c] = 'W';
      }
    }
  }
  return rows;
}

// TextArt with the cursor at column 10 + offset.
std::vector<std::string> WithCursor(std::vector<std::string> rows, int offset) {
  // The cursor starts one row below the glyph tops and is one column wider than a cell, so it also
  // covers the first column of the next character. offset + 6 must not exceed the row width.
  for (int r = 1; r <= 8; ++r) {
    for (int c = offset; c < offset + 6; ++c) rows[r][c] = rows[r][c] == 'W' ? 'x' : 'c';
  }
  return rows;
}

TEST_F(EditLineTest, EscFirstGivesNothingAndClearsTheCursor) {
  EXPECT_EQ(Run({keys::kEsc}), "");
  EXPECT_EQ(FieldArt(script_->ScreenAfter(0)), WithCursor(TextArt(""), 5));
  EXPECT_EQ(FieldArt(), TextArt(""));
}

TEST_F(EditLineTest, EscAfterTypingStillGivesNothing) {
  EXPECT_EQ(Run(Typed("AB") + std::vector{keys::kEsc}), "");
}

TEST_F(EditLineTest, EnterOrTabEndsWithTheText) {
  for (Key end : {keys::kEnter, keys::kTab}) {
    pc_.screen.Clear();
    EXPECT_EQ(Run(Typed("AB") + std::vector{end}), "AB");
    EXPECT_EQ(FieldArt(script_->ScreenAfter(1)), WithCursor(TextArt("A"), 10));
    EXPECT_EQ(FieldArt(script_->ScreenAfter(2)), WithCursor(TextArt("AB"), 15));
    EXPECT_EQ(FieldArt(), TextArt("AB"));
  }
}

TEST_F(EditLineTest, AFullFieldRefusesMoreCharacters) {
  // A width of 3 takes two characters; the C is refused and the cursor stays put.
  EXPECT_EQ(Run(Typed("ABC") + std::vector{keys::kEnter}, 3), "AB");
  EXPECT_EQ(FieldArt(script_->ScreenAfter(3)), FieldArt(script_->ScreenAfter(2)));
  EXPECT_EQ(FieldArt(), TextArt("AB"));
}

TEST_F(EditLineTest, MovesThatCannotBeMadeChangeNothing) {
  EXPECT_EQ(Run({keys::kLeft, keys::kRight, keys::kBackspace, keys::kEnter}), "");
  for (std::size_t n = 0; n <= 3; ++n) {
    EXPECT_EQ(FieldArt(script_->ScreenAfter(n)), WithCursor(TextArt(""), 5)) << "after " << n;
  }
  pc_.screen.Clear();
  EXPECT_EQ(Run(Typed("A") + std::vector{keys::kRight, keys::kEnter}), "A");
  EXPECT_EQ(FieldArt(script_->ScreenAfter(2)), WithCursor(TextArt("A"), 10));
  // Left and Backspace at the first position of a text that is not empty.
  pc_.screen.Clear();
  // The second Left, key 4, reaches the first position; keys 5 and 6 then have nothing to step
  // over or delete.
  const auto keys = Typed("AB") + std::vector{keys::kLeft, keys::kLeft, keys::kLeft,
                                              keys::kBackspace, keys::kEnter};
  EXPECT_EQ(Run(keys), "AB");
  for (std::size_t n = 4; n <= 6; ++n) {
    EXPECT_EQ(FieldArt(script_->ScreenAfter(n)), WithCursor(TextArt("AB"), 5)) << "after " << n;
  }
}

TEST_F(EditLineTest, TypingInTheMiddleMovesTheRestRight) {
  const auto keys =
      Typed("AB") + std::vector{keys::kLeft} + Typed("C") + std::vector{keys::kRight, keys::kEnter};
  EXPECT_EQ(Run(keys), "ACB");
  EXPECT_EQ(FieldArt(script_->ScreenAfter(3)), WithCursor(TextArt("AB"), 10));
  EXPECT_EQ(FieldArt(script_->ScreenAfter(4)), WithCursor(TextArt("ACB"), 15));
  // Right steps over the character after the one typed.
  EXPECT_EQ(FieldArt(script_->ScreenAfter(5)), WithCursor(TextArt("ACB"), 20));
  EXPECT_EQ(FieldArt(), TextArt("ACB"));
}

TEST_F(EditLineTest, BackspaceInTheMiddleMovesTheRestLeft) {
  const auto keys = Typed("ABC") + std::vector{keys::kLeft,  keys::kLeft,  keys::kBackspace,
                                               keys::kRight, keys::kRight, keys::kEnter};
  // Two Lefts stop just after A, so Backspace deletes A, the character before the cursor, not the
  // one under it.
  EXPECT_EQ(Run(keys), "BC");
  EXPECT_EQ(FieldArt(script_->ScreenAfter(6)), WithCursor(TextArt("BC"), 5));
  EXPECT_EQ(FieldArt(), TextArt("BC"));
}

TEST_F(EditLineTest, StripsMoveOnlyTheGlyphRows) {
  // A line under the field, at the cursor's lowest row y + 8: the cursor's
  // exclusive or restores it, and moving the text must not carry it along.
  pc_.screen.Line(10, 28, 60, 28, 15, pc::LineKind::kLine);
  const auto keys = Typed("AB") + std::vector{keys::kLeft} + Typed("C") +
                    std::vector{keys::kLeft, keys::kBackspace, keys::kEnter};
  EXPECT_EQ(Run(keys), "CB");
  std::vector<std::string> want = TextArt("CB");
  // Laid in before WithCursor, so that the cursor's six columns on the line come out as 'x'.
  want[8] = std::string(30, 'W');
  want = WithCursor(want, 5);
  EXPECT_EQ(FieldArt(script_->ScreenAfter(6)), want);
}

TEST_F(EditLineTest, EnterInsideTheTextKeepsEveryGlyph) {
  EXPECT_EQ(Run(Typed("AB") + std::vector{keys::kLeft, keys::kEnter}), "AB");
  // The cursor stood on B when Enter came; taking it off must bring back the ink under it.
  EXPECT_EQ(FieldArt(), TextArt("AB"));
}

TEST_F(EditLineTest, BackspaceAtTheEndRemovesTheLastGlyph) {
  EXPECT_EQ(Run(Typed("AB") + std::vector{keys::kBackspace, keys::kEnter}), "A");
  EXPECT_EQ(FieldArt(script_->ScreenAfter(3)), WithCursor(TextArt("A"), 10));
}

TEST_F(EditLineTest, TypingBeforeTrailingBlanksDropsThem) {
  const auto keys =
      Typed("A  ") + std::vector{keys::kLeft, keys::kLeft} + Typed("B") + std::vector{keys::kEnter};
  EXPECT_EQ(Run(keys), "AB");
}

TEST_F(EditLineTest, OtherExtendedKeysDoNothing) {
  const Key others[] = {keys::kUp,     keys::kDown,       keys::kHome,        keys::kEnd,
                        keys::kDelete, keys::Function(1), keys::Function(10), Key{0, 0}};
  for (Key key : others) {
    pc_.screen.Clear();
    EXPECT_EQ(Run(Typed("A") + std::vector{key} + Typed("B") + std::vector{keys::kEnter}), "AB")
        << "scan " << int{key.scan};
    EXPECT_EQ(FieldArt(script_->ScreenAfter(2)), FieldArt(script_->ScreenAfter(1)));
    EXPECT_EQ(FieldArt(), TextArt("AB"));
  }
}

TEST_F(EditLineTest, ARunThatClosesEndsTheFieldEmpty) {
  EXPECT_EQ(Run(Typed("AB")), "");
  // One poll for each letter, and a third at which the script asks to close.
  EXPECT_EQ(script_->polls(), 3u);
}

TEST_F(EditLineTest, CharactersMoreThanFiftyRightOfTheCursorAreLost) {
  // The widest strip: 50 characters, 256 columns.
  const std::vector<Key> lefts(55, keys::kLeft);
  const auto keys = Typed(std::string(55, 'A')) + lefts + Typed("B") +
                    std::vector{keys::kBackspace, keys::kEnter};
  // The 55 Lefts bring the cursor to the front; typing B carries 50 of the A's along and loses
  // five. Backspace then removes B and pulls those 50 back.
  EXPECT_EQ(Run(keys, 61, 0), std::string(50, 'A'));
}

TEST_F(EditLineTest, TheCursorAndEveryStripMustLieOnTheScreen) {
  // The cursor starts at x + 5, y + 1, so x = 309 puts its last column at 319 and y = 191 its last
  // row at 199, the edge of a 320 by 200 screen. With x = 290 the cursor covers 310 to 315 after
  // ABC; a fourth character would need 315 to 320.
  const struct {
    const char* what;
    int16_t x, y;
    std::vector<Key> keys;
    std::optional<int> error;
  } cases[] = {
      {"cursor at the right edge", 309, 20, {keys::kEnter}, std::nullopt},
      {"cursor past the right edge", 310, 20, {keys::kEnter}, 5},
      {"cursor at the bottom", 10, 191, {keys::kEnter}, std::nullopt},
      {"cursor past the bottom", 10, 192, {keys::kEnter}, 5},
      {"strip reaching column 319", 290, 20, Typed("ABC") + std::vector{keys::kEnter},
       std::nullopt},
      {"strip past column 319", 290, 20, Typed("ABCD"), 5},
  };
  for (const auto& c : cases) {
    pc_.screen.Clear();
    EXPECT_EQ(ErrorOf([&] { Run(c.keys, 20, c.x, c.y); }), c.error) << c.what;
  }
}

}  // namespace
}  // namespace gfx_test
