/*
 * Runs a tool through the shell under a time limit and gathers its exit code and stderr.
 */
#include "tests/support/tool_run.h"

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "tests/support/files.h"

namespace test_support {

RunResult RunTool(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& scratch,
                  const std::filesystem::path& working_dir) {
  const std::filesystem::path err_file = scratch / ".stderr";
  // The `cd` also moves the base of relative paths later in the command, while ReadText uses the
  // caller's directory; with a `working_dir`, `scratch` must therefore be absolute. If the `cd`
  // fails, the tool does not run.
  std::string command = working_dir.empty() ? "" : "cd '" + working_dir.string() + "' && ";
  command +=
      "timeout -s KILL " + std::to_string(kToolRunBoundSeconds) + " '" + program + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " 2>'" + err_file.string() + "'";
  const int status = std::system(command.c_str());
  RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(err_file)};
  std::filesystem::remove(err_file);
  // SIGKILL is 9, so this is 137.
  if (result.exit_code == 128 + SIGKILL) {  // timeout's status for a run it killed
    result.exit_code = -1;
    result.errors += "[killed after " + std::to_string(kToolRunBoundSeconds) + " s: it never ended]";
  }
  return result;
}

}  // namespace test_support
