// A whole run of the game, in-process on the headless host, fed by a replay
// script made of the input, on a private copy of the game's data. As in
// tests/replay, a line "# test: delete FILE" leaves that data file out of the
// run, so that the fatal-error paths are reached too. Screenshot commands are
// dropped: a fuzzed name could write anywhere. Each run is held
// to a few minutes of virtual time, so a long wait in the script costs no
// more than that. A fatal error is reported by the run itself and is an
// accepted outcome; any exception that escapes is a finding.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "fuzz/check.h"
#include "fuzz/scratch_dir.h"
#include "game/program.h"
#include "game/run.h"
#include "hosts/headless/headless_host.h"
#include "pc/hardware.h"
#include "pc/pc.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"

namespace {

constexpr uint64_t kRunLimitCounts = uint64_t{3} * 60 * pc::kTimer_hz;

class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// The data folder for this run: the private copy, with the files the script
// deletes taken out and those the last run deleted (or the game made, as it
// makes a missing font file) put back.
const std::filesystem::path& DataForRun(std::string_view script) {
  static const std::filesystem::path dir = kwad_fuzz::ScratchDir() / "run";
  static std::vector<std::filesystem::path> deleted;
  const std::filesystem::path& pristine = kwad_fuzz::ScratchDataDir();
  if (!std::filesystem::exists(dir)) std::filesystem::copy(pristine, dir);
  for (const auto& name : deleted) {
    std::filesystem::copy_file(pristine / name, dir / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
  deleted.clear();

  constexpr std::string_view kDelete = "# test: delete ";
  for (std::size_t at = script.find(kDelete); at != std::string_view::npos;
       at = script.find(kDelete, at + 1)) {
    if (at != 0 && script[at - 1] != '\n') continue;
    const std::size_t start = at + kDelete.size();
    const std::string_view name = script.substr(start, script.find('\n', start) - start);
    // Only a file of the data folder, named exactly as it is there.
    for (const auto& entry : std::filesystem::directory_iterator(pristine)) {
      if (entry.path().filename() != name) continue;
      if (std::filesystem::remove(dir / name)) deleted.emplace_back(name);
    }
  }
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::istringstream in{std::string(text)};
  replay::ParseResult parsed = replay::ParseScript(in);
  if (parsed.error) return 0;
  std::erase_if(parsed.script.commands, [](const replay::Command& command) {
    return command.kind == replay::Command::Kind::kShot;
  });

  static NullBuffer null_buffer;
  static std::ostream null_out(&null_buffer);
  hosts::headless::HeadlessHost host(parsed.script.start_hundredths);
  host.set_time_limit_counts(kRunLimitCounts);
  pc::Pc pc(host, DataForRun(text));
  auto run = std::make_unique<game::Run>(pc);
  replay::ScriptDriver driver(std::move(parsed.script), *run, "fuzz", null_out, null_out);
  host.set_driver(&driver);

  const int status = game::RunProgram(*run);
  KWAD_FUZZ_CHECK(status == 0 || status == 1, "the run ended with an unknown status");
  KWAD_FUZZ_CHECK(host.display_left(), "the run ended without restoring the display");
  for (int c = 1; c <= board::kColumns; ++c) {
    for (int r = 1; r <= board::kRows; ++r) {
      KWAD_FUZZ_CHECK(run->board(c, r) >= board::kEmpty && run->board(c, r) <= board::kYellow,
                      "a cell holds no colour");
    }
  }
  // Every gain is n * n * 250.
  KWAD_FUZZ_CHECK(run->score >= 0 && std::fmod(run->score, 250) == 0,
                  "the score is not a sum of gains");
  KWAD_FUZZ_CHECK(run->high_score >= 0 && std::fmod(run->high_score, 250) == 0,
                  "the high score is not a score");
  return 0;
}
