#pragma once
// A tool run as a program, the way a player or the build runs it.

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

struct RunResult {
  int exit_code;       // -1 when the program did not exit by itself
  std::string errors;  // what the program wrote to stderr
};

// A guard, not a wait: a run still going after this long (one that waits on
// a FIFO, say) is killed and fails, so a broken tool cannot hang its test.
inline constexpr int kToolRunBoundSeconds = 120;

// Runs `program` with the arguments (none may contain a single quote);
// stderr passes through a file in `scratch`, removed afterwards. It runs in
// `working_dir` when one is given. A run killed at the bound has exit code
// -1 and says so in `errors`.
RunResult RunTool(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& scratch,
                  const std::filesystem::path& working_dir = {});

}  // namespace test_support
