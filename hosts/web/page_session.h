#pragma once
// The page's side of recorded sessions: the recording of the game being
// played, kept for the end page's "Save this game"; a recording the player
// opened ("Watch a recording…", or a file dropped on the page), for which
// the page was reloaded to watch it; and the one line that says why it
// cannot be watched.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hosts::web {

// Readies the page's ways of saving and opening recordings; a file bigger
// than `most_bytes` is refused unread.
void OpenSessionPage(uint64_t most_bytes);

// Keeps the next piece of the session's recording, which "Save this game" saves.
void KeepRecordingText(std::string_view text);

struct OpenedRecording {
  std::string name;  // the file's name, as the player's system gave it
  std::string text;  // its bytes
};

// The recording the page was reloaded to watch, taken once: the next
// reload plays a game again.
std::optional<OpenedRecording> TakeOpenedRecording();

// Shows why the opened recording cannot be watched, in place of the game.
void ShowRecordingProblem(std::string_view line);

}  // namespace hosts::web
