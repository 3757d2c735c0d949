/*
 * Carries recordings between C++ and the page's JavaScript as raw pointers and lengths. Text goes
 * out with its length, since a string_view need not end in a NUL. An opened recording comes in by
 * asking its length first, then letting the page fill buffers already sized for it.
 */
#include "hosts/web/page_session.h"

// page_session.js
extern "C" {
void kwad_web_session_open(double most_bytes);
void kwad_web_keep_recording(const char* text, int length);
int kwad_web_opened_length();
void kwad_web_take_opened(char* name, int name_size, char* text);
void kwad_web_recording_problem(const char* line, int length);
}

namespace hosts::web {

namespace {

// Longer names are cut: the name is only shown.
constexpr int kNameBytes = 1024;

}  // namespace

void OpenSessionPage(uint64_t most_bytes) {
  kwad_web_session_open(static_cast<double>(most_bytes));
}

void KeepRecordingText(std::string_view text) {
  kwad_web_keep_recording(text.data(), static_cast<int>(text.size()));
}

std::optional<OpenedRecording> TakeOpenedRecording() {
  const int length = kwad_web_opened_length();
  // A negative length means no recording is waiting; zero still gives one, with empty text.
  if (length < 0) return std::nullopt;
  OpenedRecording opened;
  opened.text.resize(static_cast<size_t>(length));
  std::string name(kNameBytes, '\0');
  kwad_web_take_opened(name.data(), kNameBytes, opened.text.data());
  // Stops at the first NUL, dropping the buffer's unused zeros.
  opened.name = name.c_str();
  return opened;
}

void ShowRecordingProblem(std::string_view line) {
  kwad_web_recording_problem(line.data(), static_cast<int>(line.size()));
}

}  // namespace hosts::web
