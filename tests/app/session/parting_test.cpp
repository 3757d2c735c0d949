// A recorded game edited at one answer and replayed: the replay parts from
// it at the line where the edit first shows, which may be the next mark
// after the edited line, and says what differs there.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "app/session/recorded_program.h"
#include "game/run.h"
#include "hosts/headless/headless_host.h"
#include "hosts/recording/recording_format.h"
#include "hosts/recording/session_recorder.h"
#include "pc/pc.h"
#include "tests/support/temp_dir.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"

namespace session {
namespace {

// The first board of midnight: two groups cleared, then QUIT.
constexpr const char* kTwoMovesAndQuit =
    "clock 00:00:00.00\npolls 1\ncell 1 2\ncell 1 3\nbutton QUIT\n";
// A key cuts the logo short; the run is closed at the first board.
constexpr const char* kLogoKey = "clock 00:00:00.00\nticks 50\nkey Space\n";

// The session a script plays on the headless host, recorded.
std::string Record(const std::string& script, const std::filesystem::path& data) {
  std::istringstream in(script);
  replay::ParseResult parsed = replay::ParseScript(in);
  EXPECT_FALSE(parsed.error);
  hosts::headless::HeadlessHost host(parsed.script.start_hundredths);
  std::string text;
  recording::SessionRecorder recorder(host, HeaderFor("headless", pc::Files(data)),
                                      [&text](std::string_view line) { text += line; });
  pc::Pc pc(recorder, data);
  auto run = std::make_unique<game::Run>(pc);
  std::ostringstream out, err;
  replay::ScriptDriver driver(std::move(parsed.script), *run, "s.script", out, err);
  host.set_driver(&driver);
  RunRecorded(*run, recorder);
  return text;
}

// The number of the first line that starts with `start`, from 1; 0 if none.
uint32_t LineStarting(const std::string& text, const std::string& start) {
  std::istringstream lines(text);
  uint32_t number = 1;
  for (std::string line; std::getline(lines, line); ++number) {
    if (line.starts_with(start)) return number;
  }
  return 0;
}

// `text` with the first `from` on or after the line starting with `anchor`
// replaced by `to`.
std::string Edited(const std::string& text, const std::string& anchor, const std::string& from,
                   const std::string& to) {
  const size_t line = text.find("\n" + anchor);
  EXPECT_NE(line, std::string::npos) << anchor;
  const size_t at = text.find(from, line);
  EXPECT_NE(at, std::string::npos) << from;
  std::string edited = text;
  edited.replace(at, from.size(), to);
  return edited;
}

recording::Recording Parsed(const std::string& text) {
  auto parsed = recording::Parse(text);
  if (const auto* error = std::get_if<recording::ParseError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->message << "\n" << text;
    return {};
  }
  return std::get<recording::Recording>(std::move(parsed));
}

class RecordingParting : public testing::Test {
 protected:
  ReplayOptions Options() const {
    ReplayOptions options;
    options.directory = data.path();
    return options;
  }
  test_support::TempDir data{KWAD_DATA_DIR};
};

TEST_F(RecordingParting, AnEditedAnswerPartsWhereItFirstShowsSayingWhatDiffers) {
  const std::string moves = Record(kTwoMovesAndQuit, data.path());
  const std::string logo = Record(kLogoKey, data.path());
  // The session as recorded: the anchors the edits are made at.
  ASSERT_NE(moves.find("\nr@24,40=1 r=0 "), std::string::npos) << moves;
  ASSERT_NE(moves.find("\n=RoundCheck 81000 "), std::string::npos) << moves;
  ASSERT_NE(moves.find("\nt0 *1 b t1193 2*"), std::string::npos) << moves;
  ASSERT_NE(logo.find(" p'32,57\n=NewGame"), std::string::npos) << logo;

  const uint32_t first_click = LineStarting(moves, "r@24,40=1");
  const uint32_t first_delay = LineStarting(moves, "t0 *1 b t1193");
  const uint32_t end = LineStarting(moves, "end quit");
  const std::string cut_after_second_click =
      moves.substr(0, moves.find('\n', moves.find("\nr+0,18=1")) + 1) + "end quit\n";
  const struct {
    const char* what;
    std::string text;
    uint32_t line;
    const char* stage;
    std::string says;  // the start of what the parting says
  } cases[] = {
      // The click falls on another group: nothing differs until the next
      // mark, the group selected, holds another state.
      {"a click moved to another cell", Edited(moves, "r@24,40=1", "@24,40", "@64,40"),
       LineStarting(moves, "=SelectGroup"), "SelectGroup",
       "the recording has state " + moves.substr(moves.find("=SelectGroup 0 ") + 15, 8) +
           ", the game "},
      // The busy wait after the removal sees its time pass at once and ends
      // at its first poll.
      {"a timer reading changed", Edited(moves, "t0 *1 b t1193", "b t1193", "b t119300"),
       first_delay, "RemoveGroup",
       "the recording has a wait for a poll of a busy wait, the game enters RoundCheck"},
      // Without the key the logo's pause goes on, where the recording has
      // the next stage.
      {"a key removed", Edited(logo, "t0", " p'32,57\n", " p\n"), LineStarting(logo, "=NewGame"),
       "StartUp", "the recording has the stage NewGame, the game reads the timer"},
      {"a mark's score changed", Edited(moves, "=RoundCheck", "81000", "12000"),
       LineStarting(moves, "=RoundCheck"), "RoundCheck",
       "the recording has score 12000, the game 81000"},
      {"a mark's stage changed", Edited(moves, "=RoundCheck", "=RoundCheck", "=Redraw"),
       LineStarting(moves, "=RoundCheck"), "RemoveGroup",
       "the recording enters Redraw, the game RoundCheck"},
      {"a wait's kind changed", Edited(moves, "r@24,40=1", "r@24,40=1", "b@24,40=1"), first_click,
       "PlayLoop",
       "the recording has a wait for a poll of a busy wait, the game waits for a retrace"},
      {"answers left over after the end", Edited(moves, "end quit", "end quit", "t5 b\nend quit"),
       end, "Quit", "the recording has a timer reading, the game has ended"},
      {"the recording ending early, with its end line", cut_after_second_click,
       LineStarting(cut_after_second_click, "end quit"), "PlayLoop",
       "the recording has ended, the game waits for a retrace"},
      {"another ending", Edited(moves, "end quit", "end quit", "end close"), end, "Quit",
       "the recording ends by close, the game by quit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.line, 0u);
    const recording::Recording recording = Parsed(c.text);
    const Replay replay = ReplayRecording(recording, Options());
    const auto& parting = replay.player->parting();
    ASSERT_TRUE(parting) << c.text;
    EXPECT_EQ(parting->line, c.line) << parting->Describe();
    EXPECT_EQ(parting->stage, c.stage) << parting->Describe();
    EXPECT_TRUE(parting->what.starts_with(c.says)) << parting->what;
    // The run was closed there, and ended.
    EXPECT_TRUE(replay.pc->closing());
    EXPECT_FALSE(replay.player->cut_short());
  }
}

TEST_F(RecordingParting, TheSessionAsRecordedReplaysWithoutPartingAndACutOneToWhereItStops) {
  const std::string moves = Record(kTwoMovesAndQuit, data.path());
  {
    const Replay replay = ReplayRecording(Parsed(moves), Options());
    EXPECT_FALSE(replay.player->parting()) << replay.player->parting()->Describe();
    EXPECT_FALSE(replay.player->cut_short());
    EXPECT_EQ(replay.run->score, 82000);
    EXPECT_EQ(replay.status, 0);
  }
  // Cut off after the first removal, as a crash leaves the file.
  const std::string cut = moves.substr(0, moves.find("\n=RoundCheck") + 1);
  const Replay replay = ReplayRecording(Parsed(cut), Options());
  EXPECT_FALSE(replay.player->parting()) << replay.player->parting()->Describe();
  EXPECT_TRUE(replay.player->cut_short());
  EXPECT_EQ(replay.run->score, 81000);
  EXPECT_EQ(replay.status, 0);
}

}  // namespace
}  // namespace session
