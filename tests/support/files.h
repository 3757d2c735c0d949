#pragma once
// Whole files in and out, for tests that set up inputs and read back outputs.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

using Bytes = std::vector<uint8_t>;

// Empty when the file cannot be read.
Bytes ReadBytes(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

// Throw when the file cannot be written, so a broken setup fails the test
// instead of testing something else.
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace test_support
