#include "tests/support/tool_run.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/files.h"

namespace test_support {

RunResult RunTool(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& scratch) {
  const std::filesystem::path err_file = scratch / ".stderr";
  std::string command = "'" + program + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " 2>'" + err_file.string() + "'";
  const int status = std::system(command.c_str());
  RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(err_file)};
  std::filesystem::remove(err_file);
  return result;
}

}  // namespace test_support
