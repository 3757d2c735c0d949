#pragma once
// `kwad-replay --recording`: a recorded session replayed in virtual time,
// as fast as it goes, and its final state printed as a script's dump
// prints it (the screen saved too, when asked).

#include <iosfwd>
#include <optional>
#include <string>

namespace replay {

struct RecordingCheck {
  std::string file;
  std::optional<std::string> shot;  // the last screen, with the pointer, as a PNG
  bool other_data = false;          // replay on a data set with another identity
};

// Exit status: 0 replayed to its end, 1 the session ended in a fatal error
// (replayed all the same), 2 the recording cannot be read (nothing is run),
// 3 the replay parted from the recording, or the data set is another.
int CheckRecording(const RecordingCheck& check, std::ostream& out, std::ostream& err);

}  // namespace replay
