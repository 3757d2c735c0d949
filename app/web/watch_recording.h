#pragma once
// A recording the page was opened with: checked whole, then watched.

#include <filesystem>

#include "hosts/web/page_session.h"

// Replays `opened` unwatched on the data in `data`; where it cannot be
// replayed exactly (a file the reader refuses, another data set, a replay
// that parts from it) the page says why in one line and nothing is shown.
// Otherwise it is watched on the page at its recorded pace. The program's
// status in the replay, or 2 for a recording not watched.
int WatchRecording(const hosts::web::OpenedRecording& opened, const std::filesystem::path& data);
