// The recording reader on a recording made of the input, and, when it
// reads, the recording written again and replayed by the game on a private
// copy of the data, so the writer and the player meet whatever a recording
// can hold. A refused recording names a line of it; a read one writes back
// as the same answers; the replay ends with status 0 or 1, parting at a
// line of the recording or not at all. A replay is held to a bounded
// number of answers (the rest cut off, as a session cut short), so one
// recording of a long wait costs no more than that.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "app/session/recorded_program.h"
#include "board/board.h"
#include "fuzz/check.h"
#include "fuzz/scratch_dir.h"
#include "hosts/recording/recording_format.h"

namespace {

// Far more than the seeds' sessions hold, few enough for a replay to take
// well under a second.
constexpr uint64_t kReplayedAnswers = 100'000;

// The answers as the player meets them, each with how many times in a row
// it comes (a count of waits is that many waits), and a move to where the
// pointer already is taken as no move: it leaves the pointer where it was,
// and the writer writes it as none.
using Runs = std::vector<std::pair<recording::Entry, uint64_t>>;

Runs RunsOf(const std::vector<recording::Entry>& entries) {
  Runs runs;
  int x = 320;
  int y = 100;
  for (recording::Entry entry : entries) {
    uint64_t turns = 1;
    if (auto* wait = std::get_if<recording::WaitAnswer>(&entry)) {
      if (wait->moved && wait->x == x && wait->y == y) wait->moved = false;
      if (wait->moved) {
        x = wait->x;
        y = wait->y;
      }
      turns = wait->repeat;
      wait->repeat = 1;
    }
    if (!runs.empty() && runs.back().first == entry) {
      runs.back().second += turns;
    } else {
      runs.emplace_back(std::move(entry), turns);
    }
  }
  return runs;
}

void CheckWritesBack(const recording::Recording& recording) {
  std::string text;
  recording::Writer writer(recording.header, [&text](std::string_view line) { text += line; });
  for (const recording::Entry& entry : recording.entries) writer.Add(entry);
  if (recording.ending) {
    writer.End(*recording.ending);
  } else {
    writer.Flush();
  }
  const auto again = recording::Parse(text);
  KWAD_FUZZ_CHECK(std::holds_alternative<recording::Recording>(again),
                  "the writer wrote what the reader refuses");
  const recording::Recording& read = std::get<recording::Recording>(again);
  KWAD_FUZZ_CHECK(read.header == recording.header, "the header wrote back as another");
  KWAD_FUZZ_CHECK(read.ending == recording.ending, "the ending wrote back as another");
  KWAD_FUZZ_CHECK(RunsOf(read.entries) == RunsOf(recording.entries),
                  "the answers wrote back as others");
}

// The recording up to its kReplayedAnswers-th answer, cut off there.
recording::Recording Bounded(recording::Recording recording) {
  uint64_t answers = 0;
  for (size_t i = 0; i < recording.entries.size(); ++i) {
    auto* wait = std::get_if<recording::WaitAnswer>(&recording.entries[i]);
    const uint64_t these = wait != nullptr ? wait->repeat : 1;
    if (answers + these <= kReplayedAnswers) {
      answers += these;
      continue;
    }
    if (wait != nullptr && answers < kReplayedAnswers) {
      wait->repeat = static_cast<uint32_t>(kReplayedAnswers - answers);
      ++i;
    }
    recording.entries.resize(i);
    recording.entry_lines.resize(i);
    recording.ending.reset();
    break;
  }
  return recording;
}

const std::filesystem::path& DataCopy() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path copy = kwad_fuzz::ScratchDir() / "replay";
    std::filesystem::copy(kwad_fuzz::ScratchDataDir(), copy);
    return copy;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = recording::Parse(text);
  const auto lines = static_cast<uint32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (const auto* error = std::get_if<recording::ParseError>(&parsed)) {
    KWAD_FUZZ_CHECK(error->line <= lines, "the error names no line of the recording");
    KWAD_FUZZ_CHECK(error->line > 0 || size == 0, "the error names no line");
    KWAD_FUZZ_CHECK(!error->message.empty(), "the error says nothing");
    return 0;
  }
  const recording::Recording& read = std::get<recording::Recording>(parsed);
  KWAD_FUZZ_CHECK(read.entries.size() == read.entry_lines.size(), "an answer on no line");
  KWAD_FUZZ_CHECK(std::is_sorted(read.entry_lines.begin(), read.entry_lines.end()),
                  "answers out of line order");
  KWAD_FUZZ_CHECK(read.end_line >= 4 && read.end_line <= lines, "the end on no line");
  KWAD_FUZZ_CHECK(read.entry_lines.empty() || read.entry_lines.back() <= read.end_line,
                  "an answer after the end");
  CheckWritesBack(read);

  const recording::Recording bounded = Bounded(read);
  session::ReplayOptions options;
  options.directory = DataCopy();
  const session::Replay replay = session::ReplayRecording(bounded, options);
  KWAD_FUZZ_CHECK(replay.status == 0 || replay.status == 1, "the run ended with an unknown status");
  if (const auto& parting = replay.player->parting()) {
    KWAD_FUZZ_CHECK(parting->line >= 4 && parting->line <= read.end_line,
                    "the replay parts at no line of the recording");
    KWAD_FUZZ_CHECK(!parting->stage.empty() && !parting->what.empty(), "the parting says nothing");
  }
  game::Run& run = *replay.run;
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) {
      KWAD_FUZZ_CHECK(run.board(c, r) >= board::kEmpty && run.board(c, r) <= board::kYellow,
                      "a cell holds no colour");
    }
  }
  KWAD_FUZZ_CHECK(run.score >= 0 && std::fmod(run.score, 250) == 0,
                  "the score is not a sum of gains");
  return 0;
}
