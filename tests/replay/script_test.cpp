// The replay script reader: what each line becomes, and every way a line can
// be wrong, with the line named.

#include "tools/replay/script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace replay {
namespace {

using Kind = Command::Kind;

ParseResult Parse(const std::string& text) {
  std::istringstream in(text);
  return ParseScript(in);
}

// Sixteen commands come from these lines: cell, button and click give three each, the seven lines
// from key Left to tones one each, and the comment, the blank line and clock none.
TEST(ParseScriptTest, ClicksBecomeMovePressRelease) {
  const ParseResult result = Parse(
      "# a comment\n"
      "\n"
      "clock 23:59:59.99\n"
      "cell 16 10\n"
      "  button MIXUP  \n"
      "click -1 198\n"
      "key Left\n"
      "key x\n"
      "polls 0\n"
      "ticks 18\n"
      "shot a.png\n"
      "dump\n"
      "tones\n");
  ASSERT_FALSE(result.error) << result.error->message;
  // The clock is kept in hundredths of a second since midnight: 86399 * 100 + 99.
  EXPECT_EQ(result.script.start_hundredths, 8639999u);
  const std::vector<Command>& c = result.script.commands;
  // Stops the test here on a wrong count, since the checks below index the list up to 15.
  ASSERT_EQ(c.size(), 16u);
  // Cell (16, 10): origin (301, 174), centre 10 right and 9 down.
  EXPECT_EQ(c[0].kind, Kind::kMove);
  EXPECT_EQ(c[0].x, 311);
  EXPECT_EQ(c[0].y, 183);
  EXPECT_EQ(c[0].line, 4);
  EXPECT_EQ(c[1].kind, Kind::kPress);
  EXPECT_EQ(c[2].kind, Kind::kRelease);
  // A button keeps its name in text instead of a position, and the blanks around the line are
  // dropped.
  EXPECT_EQ(c[3].kind, Kind::kButtonMove);
  EXPECT_EQ(c[3].text, "MIXUP");
  // These are the lowest X and the highest Y that click accepts.
  EXPECT_EQ(c[6].x, -1);
  EXPECT_EQ(c[6].y, 198);
  EXPECT_EQ(c[9].key, pc::keys::kLeft);
  EXPECT_EQ(c[10].key, pc::keys::Char('x'));
  EXPECT_EQ(c[11].kind, Kind::kPolls);
  EXPECT_EQ(c[12].count, 18);
  EXPECT_EQ(c[13].text, "a.png");
  EXPECT_EQ(c[14].kind, Kind::kDump);
  EXPECT_EQ(c[15].kind, Kind::kTones);
}

TEST(ParseScriptTest, DefaultClockIsNoon) {
  const ParseResult result = Parse("dump\n");
  ASSERT_FALSE(result.error);
  EXPECT_EQ(result.script.start_hundredths, 12u * 3600 * 100);
}

// Range cases sit just past a limit where they can: 319 for an X that ends at 318, row 11 of 10,
// 6055431 polls of 6055430. The clock case with one hour digit shows that two are required, and
// 'quit' that button names are matched by case.
TEST(ParseScriptTest, BadLinesAreNamed) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"clik 1 2\n", 1, "unknown command 'clik'"},
      {"dump\nclock 00:00:00.00\n", 2, "clock may only be the first command"},
      {"clock 24:00:00.00\n", 1, "clock wants HH:MM:SS.hh"},
      {"clock 1:00:00.00\n", 1, "clock wants HH:MM:SS.hh"},
      {"clock 00:60:00.00\n", 1, "clock wants HH:MM:SS.hh"},
      {"key\n", 1, "key takes 1 argument, not 0"},
      {"key Shift\n", 1, "no key is called 'Shift'"},
      {"click 319 0\n", 1, "X must be a whole number from -1 to 318"},
      {"click 0 199\n", 1, "Y must be a whole number from -1 to 198"},
      {"move 1.5 2\n", 1, "X must be a whole number"},
      {"cell 0 1\n", 1, "the column must be a whole number from 1 to 16"},
      {"# fine\ncell 1 11\n", 2, "the row must be a whole number from 1 to 10"},
      {"button quit\n", 1, "no button is called 'quit'"},
      {"press 1\n", 1, "press takes 0 arguments, not 1"},
      {"polls -1\n", 1, "the count must be a whole number from 0"},
      {"ticks many\n", 1, "the count must be a whole number"},
      // At most a day's worth, so a run always ends soon.
      {"polls 6055431\n", 1, "the count must be a whole number from 0 to 6055430"},
      {"ticks 1573041\n", 1, "the count must be a whole number from 0 to 1573040"},
      {"shot\n", 1, "shot takes 1 argument"},
      {"dump\ndump now\n", 2, "dump takes 0 arguments, not 1"},
  };
  for (const Case& c : cases) {
    const ParseResult result = Parse(c.text);
    // Must stop the test when there is no error, because the next lines read through it.
    ASSERT_TRUE(result.error) << c.text;
    EXPECT_EQ(result.error->line, c.line) << c.text;
    // The table holds only a part of each message, so a search is used and not equality. Wording
    // outside that part can change without failing here.
    EXPECT_NE(result.error->message.find(c.message), std::string::npos)
        << c.text << " gave: " << result.error->message;
  }
}

}  // namespace
}  // namespace replay
