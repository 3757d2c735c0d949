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

void EnterDataDirectory() {
  std::error_code error;
  std::filesystem::path current = std::filesystem::current_path(error);
  if (error) return;
  auto installed = app::InstalledDataDirectories();
  std::filesystem::path chosen = app::ChooseDataDirectory(current, installed);
  if (chosen != current) std::filesystem::current_path(chosen, error);
}

}  // namespace

int main() {
  InstallCloseSignals();
  EnterDataDirectory();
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
