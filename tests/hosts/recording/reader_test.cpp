// What the reader refuses, each time with the line at fault and words that
// say what is wrong there, and the edges of a good recording it must take:
// a session cut off before its end line, a recording of nothing.

#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "hosts/recording/recording_format.h"

namespace recording {
namespace {

// A valid header of exactly four lines, each with its line end. The line numbers expected below
// count on it: one more header line would shift every row built with WithBody.
constexpr const char* kHeader =
    "kwad-recording 1\n"
    "program 1.0\n"
    "data 0123456789abcdef\n"
    "host headless\n";

// A header, then `body` on lines 5 on.
std::string WithBody(const std::string& body) {
  return kHeader + body;
}

// Each row is a text with something wrong in it, the line the error must name and a piece of its
// message. Two limits on size are told apart. A single entry such as r1000000000 stands for many
// waits, so waits are counted with their repeats against 100000000. Entries have a lower limit of
// their own: "t1 *1000000" is one reading and a million copies, one entry over 1000000.
TEST(RecordingReader, RefusesWhatIsWrongNamingTheLine) {
  const struct {
    const char* what;
    // A std::string, since two rows hold NUL bytes: they are built with an explicit length of 9,
    // where a plain C string would stop at the first NUL. In the binary row the literal is split
    // after \x7f because the E that follows is a hex digit and would be read as part of the
    // escape.
    std::string text;
    uint32_t line;
    // Looked for anywhere in the message, so it must be one unbroken piece of it; the words around
    // it are free to change.
    const char* says;
  } cases[] = {
      {"an empty file", "", 0, "the file is empty"},
      {"the header cut off after a line", "kwad-recording 1\nprogram 1.0\n", 2,
       "stops inside its header"},
      {"the header cut inside a line", "kwad-recording 1\nprogram 1.0\ndata 01234", 3,
       "the line is cut short"},
      {"the last line without its line end", WithBody("t0 p\nend close"), 6,
       "the line is cut short"},
      {"a body line cut short", WithBody("t0 p\nr@24,4"), 6, "the line is cut short"},
      {"another format version", "kwad-recording 2\nprogram 1.0\n", 1,
       "format version 2; this program reads version 1"},
      {"a version that is no number", "kwad-recording one\n", 1, "format version one"},
      {"a script, not a recording", "clock 00:00:00.00\npolls 1\n", 1,
       "not a recording: it does not start with \"kwad-recording\""},
      {"a NUL byte", WithBody(std::string("t0 p\nr\0r\n", 9)), 6, "a byte that is not text (0x00)"},
      {"a high byte in the header", "kwad-recording 1\nprogram 1.\xc3\xa9\n", 2,
       "a byte that is not text (0xc3)"},
      {"a binary file without a line end",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0",
                   9),
       1, "a byte that is not text (0x7f)"},
      {"line ends of another system", "kwad-recording 1\r\nprogram 1.0\r\n", 1,
       "a byte that is not text (0x0d)"},
      {"a data identity too short", "kwad-recording 1\nprogram 1.0\ndata 0123\n", 3,
       "the data set's 16 hex digits"},
      {"no host line", "kwad-recording 1\nprogram 1.0\ndata 0123456789abcdef\nt0\n", 4,
       "expected \"host NAME\""},
      {"an unknown letter", WithBody("t0 p\nt5 x3 r\n"), 6, "\"x3\" is no answer"},
      {"letters in a timer reading", WithBody("t12a\n"), 5, "a timer reading is t and digits"},
      {"a timer reading too big", WithBody("t99999999999999999999\n"), 5,
       "a timer reading must be a number up to"},
      {"an odd x", WithBody("r@25,40\n"), 5, "the pointer's x is always even"},
      {"x off the screen", WithBody("r@640,40\n"), 5,
       "the pointer's place must be a number up to 638"},
      {"y off the screen", WithBody("r@24,200\n"), 5,
       "the pointer's place must be a number up to 199"},
      {"a place of one number", WithBody("r@24\n"), 5, "two numbers with a comma"},
      {"a small move off the screen", WithBody("r@2,0 m0\n"), 5, "the pointer leaves the screen"},
      {"no moves after m", WithBody("t0 m\n"), 5, "\"m\" without moves"},
      {"a move letter out of range", WithBody("mIIz\n"), 5, "'z' is no move"},
      {"fields out of order", WithBody("r=1@24,40\n"), 5, "the fields are out of order"},
      {"a field twice", WithBody("r=1=0\n"), 5, "the fields are out of order or repeated"},
      {"buttons no mouse has", WithBody("r=8\n"), 5, "the buttons must be a number up to 7"},
      {"a key of three numbers", WithBody("k'97,30,1\n"), 5, "',' is no field"},
      {"a count with fields", WithBody("r5@24,40\n"), 5, "a count of waits has nothing after it"},
      {"a count of none", WithBody("b0\n"), 5, "a count of no waits"},
      {"a wait that lasted no time", WithBody("r~0\n"), 5, "lasting no time"},
      {"two spaces", WithBody("t0  p\n"), 5, "two spaces"},
      {"an empty line", WithBody("t0 p\n\nr\n"), 6, "an empty line"},
      {"a repeat first on its line", WithBody("t0 p\n*3 r\n"), 6,
       "not that many tokens before it on the line"},
      {"a block longer than the tokens before it", WithBody("t0 p 3*2\n"), 5,
       "not that many tokens before it on the line"},
      {"a repeat of a repeat", WithBody("t1 *2 *3\n"), 5, "a repeat of a repeat"},
      {"a block holding a repeat", WithBody("t1 *2 p 2*3\n"), 5, "a repeat of a repeat"},
      {"a block too long", WithBody("t1 t2 t3 t4 t5 5*2\n"), 5,
       "a block's length must be a number up to 4"},
      {"a repeat of no turns", WithBody("t1 *0\n"), 5, "a repeat of no turns"},
      {"a repeat with letters", WithBody("t1 *2x\n"), 5, "a repeat is *N or K*N"},
      {"counts of waits no session could give", WithBody("t0 p\nr1000000000 *99\n"), 6,
       "more than 100000000 answers"},
      {"more entries than a session holds, from a few bytes", WithBody("t1 *1000000\n"), 5,
       "holds more than 1000000 answers"},
      {"text after the end line", WithBody("t0 p\nend close\nr\n"), 7,
       "there is more after the end line"},
      {"a second end line", WithBody("end quit\nend quit\n"), 6, "more after the end line"},
      {"an end of no kind", WithBody("end crash\n"), 5, "expected \"end quit\""},
      {"a wait after the close on its line", WithBody("t0 r! r\n"), 5, "a wait after the close"},
      {"a wait after the close on a later line", WithBody("r@24,40!\nt5 b\n"), 6,
       "a wait after the close"},
      {"a motion after the close", WithBody("r!\nmHH\n"), 6, "a wait after the close"},
      {"a repeat of what the close was in", WithBody("r! *2\n"), 5, "a wait after the close"},
      {"a mark's digest of 7 digits", WithBody("=PlayLoop 0 1c2cf38 c4726c5c\n"), 5,
       "the last two of 8 hex digits"},
      {"a mark's digest in capitals", WithBody("=PlayLoop 0 1C2CF38E c4726c5c\n"), 5,
       "the last two of 8 hex digits"},
      {"a mark's digest not hex", WithBody("=PlayLoop 0 1c2cf38e c4726c5g\n"), 5,
       "the last two of 8 hex digits"},
      {"a mark without its screen", WithBody("=PlayLoop 0 1c2cf38e\n"), 5,
       "a mark is \"=STAGE SCORE STATE SCREEN\""},
      {"a mark's score in words", WithBody("=PlayLoop lots 1c2cf38e c4726c5c\n"), 5,
       "a mark is \"=STAGE SCORE STATE SCREEN\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = Parse(c.text);
    // An assertion rather than an expectation, because std::get below would throw on a text that
    // parsed. It leaves the whole test, so the rows after a wrongly accepted text are not run.
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed));
    const ParseError& error = std::get<ParseError>(parsed);
    // The message is printed with a wrong line number too, to show which rule refused the text.
    EXPECT_EQ(error.line, c.line) << error.message;
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
  }
}

TEST(RecordingReader, TakesASessionCutOffBeforeItsEndLine) {
  const auto parsed = Parse(WithBody("=StartUp 0 aa78cbd7 8f9857e3\nt0 p t65536 p\nr@24,40=1\n"));
  // The std::get in the message runs only when the assertion fails, which is when a ParseError is
  // held; on success it would throw.
  ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << std::get<ParseError>(parsed).message;
  const Recording& recording = std::get<Recording>(parsed);
  EXPECT_FALSE(recording.ending);
  EXPECT_EQ(recording.end_line, 7u);
  // Must hold before entries 3 and 5 are indexed below.
  ASSERT_EQ(recording.entries.size(), 6u);
  EXPECT_EQ(recording.entry_lines.back(), 7u);
  // The count is one more than 16 bits can hold, so a reading cut to that width would come back as
  // 0.
  EXPECT_EQ(std::get<TimerAnswer>(recording.entries[3]).count, 65536u);
  const auto& click = std::get<WaitAnswer>(recording.entries[5]);
  EXPECT_TRUE(click.moved);
  EXPECT_EQ(click.x, 24);
  EXPECT_EQ(click.buttons, 1);
}

// Texts at the limits of the rules in the first test, which must still be taken. After a close, a
// mark and a timer reading are allowed where another wait is not. The key row holds 15 key pairs
// plus its drop and Shift fields, all in one entry.
TEST(RecordingReader, TakesTheEdgesOfWhatASessionCanGive) {
  const struct {
    const char* what;
    std::string body;
    // The number after repeats are written out: in "t1 b p r 4*2" the four tokens stand once and
    // then twice more, 4 + 2 * 4 = 12.
    size_t entries;
    // Empty when the text has no end line, which is different from any of the endings that a line
    // can name.
    std::optional<Ending> ending;
  } cases[] = {
      {"a header and nothing more: cut off before the first answer", "", 0, std::nullopt},
      {"a session that ended before its first answer", "end fatal\n", 0, Ending::kFatal},
      {"the pointer in the screen's corners", "r@0,0 r@638,199 m!\nend quit\n", 3, Ending::kQuit},
      {"a full key buffer, drops and Shift",
       "k'1,2'3,4'5,6'7,8'9,10'11,12'13,14'15,16'17,18"
       "'19,20'21,22'23,24'25,26'27,28'29,30^2_1\nend quit\n",
       1, Ending::kQuit},
      {"a mark and a timer reading after the close",
       "r!\n=Quit 0 00000000 ffffffff\nt7\nend close\n", 3, Ending::kClose},
      {"the longest block, its turns on its line", "t1 b p r 4*2\nend quit\n", 12, Ending::kQuit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto parsed = Parse(WithBody(c.body));
    ASSERT_TRUE(std::holds_alternative<Recording>(parsed)) << std::get<ParseError>(parsed).message;
    const Recording& recording = std::get<Recording>(parsed);
    EXPECT_EQ(recording.header.data, "0123456789abcdef");
    EXPECT_EQ(recording.entries.size(), c.entries);
    // Entries made by a repeat need a line number as well, so the two lists stay the same length
    // and one index serves both.
    EXPECT_EQ(recording.entry_lines.size(), c.entries);
    EXPECT_EQ(recording.ending, c.ending);
  }
}

}  // namespace
}  // namespace recording
