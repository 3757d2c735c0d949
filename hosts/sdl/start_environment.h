#pragma once
// Variables this process sets for itself before SDL starts, each only where
// the user has not set it, to keep the libraries SDL brings from work the
// game has no use for: starting a program of their own, or reading a file.

namespace hosts::sdl {

struct EnvironmentDefault {
  const char* name;
  const char* value;
};

// What is set, and why (in start_environment.cpp).
inline constexpr EnvironmentDefault kStartEnvironment[] = {
    {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
    {"XCOMPOSEFILE", "/dev/null"},
};

// Sets each of kStartEnvironment that is not set.
void SetStartEnvironment();

}  // namespace hosts::sdl
