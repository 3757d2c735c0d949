/*
 * Makes uniquely named temporary directories, moves whole files in and out as bytes or text, and
 * runs a program through the shell. RunTool sends stderr to a file in the directory it is given
 * and reads it back with ReadText, so that directory must exist before the call and outlive it.
 */
#pragma once
// Helpers for tests that run a tool as a program: a scratch folder that is
// removed afterwards, and a run that captures the exit status and stderr.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tests {

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag) {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("kwad-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // A process id can come round again, so a killed run may have left a directory of this name;
    // its old files must not show up in the new test.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code code;
    // This overload reports a failed deletion in the error code instead of throwing, since an
    // exception leaving a destructor ends the program.
    std::filesystem::remove_all(path_, code);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

inline std::string ReadText(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

struct RunResult {
  // 0 to 255 as the shell passes it on, or -1 if the shell did not exit normally.
  int exit_code;
  std::string errors;  // what the program wrote to stderr
};

// Runs `program` with the arguments (none may contain a single quote).
inline RunResult RunTool(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratch) {
  const std::filesystem::path err_file = scratch / ".stderr";
  // The quotes keep the shell from splitting at spaces or expanding $ and *. The program and the
  // scratch path may hold no single quote either.
  std::string command = "'" + program + "'";
  for (const std::string& arg : args) command += " '" + arg + "'";
  command += " 2>'" + err_file.string() + "'";
  const int status = std::system(command.c_str());
  RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(err_file)};
  std::filesystem::remove(err_file);
  return result;
}

}  // namespace tests
