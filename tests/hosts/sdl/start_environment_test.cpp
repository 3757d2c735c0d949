// The variables set before SDL starts fill in only what the user left
// unset: an address of the user's own session bus, or a Compose file of
// their own, is used as ever.
#include "hosts/sdl/start_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace hosts::sdl {
namespace {

TEST(StartEnvironment, SetsWhatIsUnsetAndKeepsWhatTheUserSet) {
  for (const EnvironmentDefault& variable : kStartEnvironment) {
    SCOPED_TRACE(variable.name);
    const char* before = std::getenv(variable.name);
    const std::string kept = before != nullptr ? before : "";

    unsetenv(variable.name);
    SetStartEnvironment();
    ASSERT_NE(std::getenv(variable.name), nullptr);
    EXPECT_STREQ(std::getenv(variable.name), variable.value);

    setenv(variable.name, "the user's own", 1);
    SetStartEnvironment();
    EXPECT_STREQ(std::getenv(variable.name), "the user's own");

    if (before != nullptr) {
      setenv(variable.name, kept.c_str(), 1);
    } else {
      unsetenv(variable.name);
    }
  }
}

}  // namespace
}  // namespace hosts::sdl
