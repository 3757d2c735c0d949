// kwad-replay [--no-rest] SCRIPT: runs the game on the headless host in the
// current directory, fed by the script. Exit status 0 after the run, 1 after
// a fatal error (its report on stderr), 2 for a script the tool cannot use, 3
// for a run stopped because it would never have ended. --no-rest keeps the
// host from resting, for the test that a rest changes no output.

#include <iostream>
#include <memory>
#include <sstream>
#include <string_view>

#include "game/program.h"
#include "game/run.h"
#include "hosts/headless/headless_host.h"
#include "pc/pc.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"
#include "tools/replay/script_file.h"

int main(int argc, char** argv) {
  const bool rest = !(argc > 1 && std::string_view(argv[1]) == "--no-rest");
  if (argc != (rest ? 2 : 3)) {
    std::cerr << "usage: kwad-replay [--no-rest] SCRIPT\n";
    return 2;
  }
  const std::string name = argv[argc - 1];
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
  pc::Pc pc(host, ".");
  auto run = std::make_unique<game::Run>(pc);
  replay::ScriptDriver driver(std::move(parsed.script), *run, name, std::cout, std::cerr);
  host.set_driver(&driver);

  const int status = game::RunProgram(*run);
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
