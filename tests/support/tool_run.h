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

// Runs `program` with the arguments (none may contain a single quote);
// stderr passes through a file in `scratch`, removed afterwards.
RunResult RunTool(const std::string& program, const std::vector<std::string>& args,
                  const std::filesystem::path& scratch);

}  // namespace test_support
