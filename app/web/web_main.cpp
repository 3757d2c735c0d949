// kwad in a web page: the game on the browser host, its data packaged with
// the program under /data. Every session is recorded for the end page's
// "Save this game"; a page reloaded with a recording opened watches it
// instead.

#include <memory>

#include "app/session/recorded_program.h"
#include "app/web/watch_recording.h"
#include "game/run.h"
#include "hosts/recording/recording_format.h"
#include "hosts/recording/session_recorder.h"
#include "hosts/web/page_session.h"
#include "hosts/web/web_host.h"
#include "pc/pc.h"

namespace {

constexpr const char* kData = "/data";

int PlayRecorded() {
  hosts::web::WebHost host;
  recording::SessionRecorder recorder(host, session::HeaderFor("page", pc::Files(kData)),
                                      hosts::web::KeepRecordingText);
  pc::Pc pc(recorder, kData);
  // The run's tables are large; they live on the heap, not the stack.
  auto run = std::make_unique<game::Run>(pc);
  return session::RunRecorded(*run, recorder);
}

}  // namespace

int main() {
  hosts::web::OpenSessionPage(recording::kMaxRecordingBytes);
  if (const auto opened = hosts::web::TakeOpenedRecording()) return WatchRecording(*opened, kData);
  return PlayRecorded();
}
