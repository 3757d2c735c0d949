// kwad-replay SCRIPT: runs the game on the headless host in the current
// directory, fed by the script. Exit status 0 after the run, 1 after a fatal
// error (its report on stderr), 2 for a script the tool cannot use.

#include <fstream>
#include <iostream>
#include <memory>

#include "game/program.h"
#include "game/run.h"
#include "platform/headless/headless_host.h"
#include "platform/pc.h"
#include "tools/replay/script.h"
#include "tools/replay/script_driver.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: kwad-replay SCRIPT\n";
    return 2;
  }
  const std::string name = argv[1];
  std::ifstream in(name);
  if (!in) {
    std::cerr << name << ": cannot open the script\n";
    return 2;
  }
  replay::ParseResult parsed = replay::ParseScript(in);
  if (parsed.error) {
    std::cerr << name << ":" << parsed.error->line << ": " << parsed.error->message << "\n";
    return 2;
  }

  platform::headless::HeadlessHost host(parsed.script.start_hundredths);
  host.set_console_echo(&std::cerr);
  platform::Pc pc(host, ".");
  auto run = std::make_unique<game::Run>(pc);
  replay::ScriptDriver driver(std::move(parsed.script), *run, name, std::cout, std::cerr);
  host.set_driver(&driver);

  const int status = game::RunProgram(*run);
  std::cout.flush();
  if (driver.failed()) return 2;
  if (status != 0) return 1;
  if (driver.commands_left() > 0) {
    std::cerr << name << ":" << driver.next_line()
              << ": the program ended before this line; the rest was not run\n";
  }
  return 0;
}
