// kwad: Rolo Plumo in a window.

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/data_directory.h"
#include "app/window_icon.h"
#include "game/program.h"
#include "platform/pc.h"
#include "platform/sdl/sdl_host.h"

namespace {

// Async-signal-safe: only sets the host's flag; its next wait closes the run.
void OnCloseSignal(int) {
  platform::sdl::SdlHost::RequestCloseFromSignal();
}

void InstallCloseSignals() {
  struct sigaction action {};
  action.sa_handler = OnCloseSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a sleeping wait wakes at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

// Moves to the directory that holds the game's data. False, after saying
// where it looked, when there is none: the game must not run elsewhere, where
// it would leave an empty font file behind.
bool EnterDataDirectory() {
  std::error_code error;
  const std::filesystem::path current = std::filesystem::current_path(error);  // empty if gone
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  const auto candidates = app::DataDirectoryCandidates(current, exe, app::ConfiguredLayout());
  const auto chosen = app::ChooseDataDirectory(candidates);
  if (!chosen) {
    std::fprintf(stderr, "%s\n", app::NoDataMessage(candidates).c_str());
    return false;
  }
  if (*chosen == current) return true;
  std::filesystem::current_path(*chosen, error);
  if (error) {
    std::fprintf(stderr, "kwad: cannot enter the data directory %s: %s\n", chosen->c_str(),
                 error.message().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main() {
  InstallCloseSignals();
  if (!EnterDataDirectory()) return 1;
  std::string error;
  auto host = platform::sdl::SdlHost::Create(error);
  if (!host) {
    std::fprintf(stderr, "kwad: no display available (run it on a desktop, or set DISPLAY): %s\n",
                 error.c_str());
    return 1;
  }
  if (auto icon = app::DecodeIcon(app::ProgramIconPng(), error)) {
    host->SetWindowIcon(icon->width, icon->height, icon->argb);
  }
  platform::Pc pc(*host, ".");
  return game::RunProgram(pc);
}
