// A whole run of the game, in-process on the headless host, fed by a replay
// script made of the input, on a private copy of the game's data. Screenshot
// commands are dropped: a fuzzed name could write anywhere. Each run is held
// to a few minutes of virtual time, so a long wait in the script costs no
// more than that. A fatal error is reported by the run itself and is an
// accepted outcome; any exception that escapes is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "fuzz/check.h"
#include "fuzz/scratch_dir.h"
#include "game/program.h"
#include "game/run.h"
#include "platform/hardware.h"
#include "platform/headless/headless_host.h"
#include "platform/pc.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"

namespace {

constexpr uint64_t kRunLimitCounts = uint64_t{3} * 60 * platform::kTimerHz;

class NullBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  replay::ParseResult parsed = replay::ParseScript(in);
  if (parsed.error) return 0;
  std::erase_if(parsed.script.commands, [](const replay::Command& command) {
    return command.kind == replay::Command::Kind::kShot;
  });

  static NullBuffer null_buffer;
  static std::ostream null_out(&null_buffer);
  platform::headless::HeadlessHost host(parsed.script.start_hundredths);
  host.set_time_limit_counts(kRunLimitCounts);
  platform::Pc pc(host, kwad_fuzz::ScratchDataDir());
  auto run = std::make_unique<game::Run>(pc);
  replay::ScriptDriver driver(std::move(parsed.script), *run, "fuzz", null_out, null_out);
  host.set_driver(&driver);

  const int status = game::RunProgram(*run);
  KWAD_FUZZ_CHECK(status == 0 || status == 1, "the run ended with an unknown status");
  KWAD_FUZZ_CHECK(host.display_left(), "the run ended without restoring the display");
  return 0;
}
