// kwad-replay [--no-rest] SCRIPT: runs the game on the headless host in the
// current directory, fed by the script. Exit status 0 after the run, 1 after
// a fatal error (its report on stderr), 2 for a script the tool cannot use, 3
// for a run stopped because it would never have ended. --no-rest keeps the
// host from resting, for the test that a rest changes no output; --record
// FILE records the session as the window's --record does.
//
// kwad-replay --recording FILE [--shot PNG] [--other-data]: replays a
// recorded session in virtual time and prints its final state; 3 where it
// parts from the recording, 2 for a recording it cannot read.

#include <getopt.h>

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/session/recorded_program.h"
#include "app/session/recording_file.h"
#include "game/program.h"
#include "game/run.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "tools/replay/recording_check.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"
#include "tools/replay/script_file.h"

namespace {

constexpr const char* kUsage =
    "usage: kwad-replay [--no-rest] [--record FILE] SCRIPT\n"
    "       kwad-replay --recording FILE [--shot PNG] [--other-data]\n";

int RunScript(const std::string& name, bool rest, const std::optional<std::string>& record) {
  std::string text, error;
  if (!replay::ReadScriptFile(name, text, error)) {
    std::cerr << name << ": " << error << "\n";
    return 2;
  }
  std::istringstream in(text);
  replay::ParseResult parsed = replay::ParseScript(in);
  if (parsed.error) {
    std::cerr << name << ":" << parsed.error->line << ": " << parsed.error->message << "\n";
    return 2;
  }

  hosts::headless::HeadlessHost host(parsed.script.start_hundredths);
  host.set_console_echo(&std::cerr);
  host.set_rest(rest);
  // Recorded, the session's answers go to the file as they come.
  std::unique_ptr<session::RecordingFile> file;
  std::unique_ptr<recording::SessionRecorder> recorder;
  if (record) {
    std::string problem;
    file = session::RecordingFile::Create(*record, problem);
    if (!file) {
      std::cerr << problem << "\n";
      return 2;
    }
    recorder = std::make_unique<recording::SessionRecorder>(
        host, session::HeaderFor("headless", pc::Files(".")),
        [&file](std::string_view line) { file->Write(line); });
  }
  pc::Pc pc(recorder ? static_cast<pc::Host&>(*recorder) : host, ".");
  auto run = std::make_unique<game::Run>(pc);
  replay::ScriptDriver driver(std::move(parsed.script), *run, name, std::cout, std::cerr);
  host.set_driver(&driver);

  const int status = recorder ? session::RunRecorded(*run, *recorder) : game::RunProgram(*run);
  std::cout.flush();
  // A fatal error decides the status, whatever the script did after it.
  if (status != 0) return 1;
  if (driver.failed()) return 2;
  if (host.stalled()) {
    std::cerr << name << ": the run was stopped: the program spent a day of virtual time in "
              << hosts::headless::WaitKindName(host.stall_wait())
              << " without asking for input, so it would never have ended\n";
    return 3;
  }
  if (driver.commands_left() > 0) {
    std::cerr << name << ":" << driver.next_line()
              << ": the program ended before this line; the rest was not run\n";
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  enum Option { kNoRest = 1, kRecord, kRecording, kShot, kOtherData };
  static const option kOptions[] = {{"no-rest", no_argument, nullptr, kNoRest},
                                    {"record", required_argument, nullptr, kRecord},
                                    {"recording", required_argument, nullptr, kRecording},
                                    {"shot", required_argument, nullptr, kShot},
                                    {"other-data", no_argument, nullptr, kOtherData},
                                    {nullptr, 0, nullptr, 0}};
  bool rest = true;
  replay::RecordingCheck check;
  std::optional<std::string> recording;
  std::optional<std::string> record;
  opterr = 0;
  // "+": the options come before the script; nothing after it is taken as one.
  for (int option; (option = getopt_long(argc, argv, "+", kOptions, nullptr)) != -1;) {
    switch (option) {
      case kNoRest:
        rest = false;
        break;
      case kRecord:
        record = optarg;
        break;
      case kRecording:
        recording = optarg;
        break;
      case kShot:
        check.shot = optarg;
        break;
      case kOtherData:
        check.other_data = true;
        break;
      default:
        std::cerr << kUsage;
        return 2;
    }
  }
  const int operands = argc - optind;
  if (recording) {
    if (operands != 0 || !rest || record) {
      std::cerr << kUsage;
      return 2;
    }
    check.file = *recording;
    return replay::CheckRecording(check, std::cout, std::cerr);
  }
  if (operands != 1 || check.shot || check.other_data) {
    std::cerr << kUsage;
    return 2;
  }
  return RunScript(argv[optind], rest, record);
}
