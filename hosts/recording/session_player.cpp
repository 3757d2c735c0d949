/*
 * Answers a program's timer and wait requests from a stored list of entries and closes the run at
 * the first request that does not fit. TimerCount, Wait and CheckMark look at the entry under one
 * shared cursor through Next and move it with Advance; a mismatch goes to Part, which keeps the
 * reason and asks the PC to close. Attach must come before the run, since closing and pacing go
 * through that PC. With a viewer, waits and timer readings also pass time on the viewer's clock,
 * while a second PC carries the picture to it.
 */
#include "hosts/recording/session_player.h"

#include <cstdio>

#include "pc/hardware.h"

namespace recording {

namespace {

std::string Describe(const Entry& entry) {
  if (std::holds_alternative<TimerAnswer>(entry)) return "a timer reading";
  if (const auto* wait = std::get_if<WaitAnswer>(&entry)) {
    return "a wait for " + std::string(WaitWords(wait->kind));
  }
  return "the stage " + std::get<Mark>(entry).stage;
}

// Timer counts in one frame. The frame rate is in thousandths of a hertz, hence the factor 1000: a
// 1,000,000 Hz timer at 50,000 would give 20,000.
constexpr uint64_t kCountsPerFrame = pc::kTimer_hz * 1000 / pc::kFrameRate_millihz;

}  // namespace

std::string Parting::Describe() const {
  return "line " + std::to_string(line) + ", stage " + stage + ": " + what;
}

// Only a reference is kept, so the recording must outlive the player.
SessionPlayer::SessionPlayer(const Recording& recording) : recording_(recording) {}

SessionPlayer::~SessionPlayer() = default;

// The viewer is handed its own PC, so keys it stores or a close it requests land there and not in
// the program's PC.
void SessionPlayer::WatchOn(pc::Host& viewer) {
  viewer_ = &viewer;
  shadow_ = std::make_unique<pc::Pc>(viewer);
}

void SessionPlayer::Stop() {
  if (pc_ != nullptr) pc_->RequestClose();
}

// Only the first parting is kept: whatever the program asks while it closes down would differ too
// and hide the cause.
void SessionPlayer::Part(uint32_t line, std::string stage, std::string what) {
  if (stopped()) return;
  parting_ = Parting{line, std::move(stage), std::move(what)};
  Stop();
}

// Looks without advancing, so a caller can still name the entry and its line when it does not fit.
// On null the replay is already stopped and the caller has nothing to report.
const Entry* SessionPlayer::Next(std::string_view request) {
  if (stopped()) return nullptr;
  if (next_ < recording_.entries.size()) return &recording_.entries[next_];
  if (recording_.ending) {
    Part(recording_.end_line, stage_, "the recording has ended, the game " + std::string(request));
  } else {
    // Cut off where the session was: the replay ends there too.
    cut_short_ = true;
    Stop();
  }
  return nullptr;
}

void SessionPlayer::Advance() {
  ++next_;
  repeats_used_ = 0;
}

uint64_t SessionPlayer::TimerCount() {
  if (finished_) return last_count_;
  const Entry* entry = Next("reads the timer");
  const auto* timer = entry ? std::get_if<TimerAnswer>(entry) : nullptr;
  if (timer == nullptr) {
    if (entry != nullptr) {
      Part(recording_.entry_lines[next_], stage_,
           "the recording has " + Describe(*entry) + ", the game reads the timer");
    }
    // Stopped: time still moves on, so that no loop of the program waits on it.
    last_count_ += pc::kCountsPerTick;
    return last_count_;
  }
  last_count_ = timer->count;
  answered_since_mark_ = true;
  Advance();
  if (viewer_ != nullptr) PaceTo(last_count_);
  return last_count_;
}

void SessionPlayer::Wait(pc::WaitKind kind, pc::Pc& pc) {
  const std::string request = "waits for " + std::string(WaitWords(kind));
  const Entry* entry = Next(request);
  if (entry == nullptr) return;
  const auto* wait = std::get_if<WaitAnswer>(entry);
  // A repeated wait stays current until used up, so a different request in the middle of its
  // repeats parts here as well.
  if (wait == nullptr || wait->kind != kind) {
    return Part(recording_.entry_lines[next_], stage_,
                "the recording has " + Describe(*entry) + ", the game " + request);
  }
  // Taken before Advance, which may move the cursor to another entry.
  const uint32_t line = recording_.entry_lines[next_];
  answered_since_mark_ = true;
  // With repeat 3 the first two calls leave the cursor in place and the third moves it on; with
  // repeat 1 it moves at once.
  if (++repeats_used_ >= wait->repeat) Advance();
  Apply(*wait, line, pc);
  if (viewer_ != nullptr && !stopped()) Show(kind, *wait, pc);
}

// Stored keys go in before dropped ones, because keys are dropped only once the buffer is full.
// The buffer thus also checks the program: if it has read fewer or more keys than in the session,
// a press fails or succeeds where it should not.
void SessionPlayer::Apply(const WaitAnswer& wait, uint32_t line, pc::Pc& pc) {
  if (wait.moved) pc.mouse.MoveTo(wait.x, wait.y);
  if (wait.buttons) pc.mouse.SetButtons(*wait.buttons);
  for (const pc::Key& key : wait.keys) {
    if (!pc.keyboard.Press(key)) {
      return Part(line, stage_, "the recording stores a key, the game's key buffer is full");
    }
  }
  for (uint32_t i = 0; i < wait.dropped; ++i) {
    if (pc.keyboard.Press(pc::Key{})) {
      return Part(line, stage_,
                  "the recording drops a key from a full key buffer, the game's has room");
    }
  }
  for (uint32_t i = 0; i < wait.keyless; ++i) pc.keyboard.PressWithoutKey();
  if (wait.close) pc.RequestClose();
}

void SessionPlayer::CheckMark(const Mark& mark) {
  // A mark with no answer before it has no entry to meet, so the cursor stays. The stage is still
  // noted, so that a later parting names it.
  if (!answered_since_mark_) {
    if (!stopped()) stage_ = mark.stage;
    return;
  }
  answered_since_mark_ = false;
  const Entry* entry = Next("enters " + mark.stage);
  if (entry == nullptr) return;
  const uint32_t line = recording_.entry_lines[next_];
  const auto* recorded = std::get_if<Mark>(entry);
  if (recorded == nullptr) {
    return Part(line, stage_,
                "the recording has " + Describe(*entry) + ", the game enters " + mark.stage);
  }
  Advance();
  if (recorded->stage != mark.stage) {
    return Part(line, stage_,
                "the recording enters " + recorded->stage + ", the game " + mark.stage);
  }
  // Set once the names agree: a wrong stage is reported under the stage being left, a wrong score
  // or digest under the one entered.
  stage_ = mark.stage;
  if (recorded->score != mark.score) {
    return Part(line, stage_,
                "the recording has score " + recorded->score + ", the game " + mark.score);
  }
  if (recorded->state != mark.state) {
    return Part(line, stage_,
                "the recording has state " + DigestText(recorded->state) + ", the game " +
                    DigestText(mark.state) + " (the board or another part of the run differs)");
  }
  if (compare_screens_ && recorded->screen != mark.screen) {
    return Part(line, stage_,
                "the recording has screen " + DigestText(recorded->screen) + ", the game " +
                    DigestText(mark.screen) + " (the picture differs)");
  }
}

// Entries left over, including a wait with repeats unused, are a parting; with none left, the way
// of ending must agree. A recording without an end line has no ending to compare and counts as cut
// short.
void SessionPlayer::Finish(Ending ending) {
  if (!stopped()) {
    if (next_ < recording_.entries.size()) {
      Part(recording_.entry_lines[next_], stage_,
           "the recording has " + Describe(recording_.entries[next_]) + ", the game has ended");
    } else if (!recording_.ending) {
      cut_short_ = true;
    } else if (*recording_.ending != ending) {
      Part(recording_.end_line, stage_,
           "the recording ends by " + std::string(EndingName(*recording_.ending)) +
               ", the game by " + std::string(EndingName(ending)));
    }
  }
  // Set last, because stopped() includes it and Part would otherwise do nothing.
  finished_ = true;
}

void SessionPlayer::StartTone(int frequency_hz, uint64_t duration_counts) {
  if (viewer_ != nullptr) viewer_->StartTone(frequency_hz, duration_counts);
}

void SessionPlayer::StopTone() {
  if (viewer_ != nullptr) viewer_->StopTone();
}

void SessionPlayer::ReportFileError(std::string_view file, std::string_view reason) {
  if (viewer_ != nullptr) viewer_->ReportFileError(file, reason);
}

void SessionPlayer::WriteConsole(std::string_view text) {
  if (viewer_ != nullptr) {
    viewer_->WriteConsole(text);
  } else if (console_) {
    console_(text);
  }
}

void SessionPlayer::LeaveDisplayMode() {
  if (viewer_ != nullptr) viewer_->LeaveDisplayMode();
}

// ---- Watching ----

void SessionPlayer::Show(pc::WaitKind kind, const WaitAnswer& wait, pc::Pc& pc) {
  switch (kind) {
    case pc::WaitKind::kRetrace: {
      // Retrace waits keep their own pace, so the next timer reading starts a new anchor.
      anchor_.reset();
      const uint64_t start = viewer_->TimerCount();
      ViewerWait(pc::WaitKind::kRetrace, pc);
      // A rest goes on as long as it did.
      const uint64_t end = start + uint64_t{wait.lasted_ms} * pc::kTimer_hz / 1000;
      // One frame has been shown already; more follow while over half a frame is left, which ends
      // the rest at the nearest frame. With lasted_ms 0 the end is the start and no more are
      // shown.
      while (!stopped() && viewer_->TimerCount() + kCountsPerFrame / 2 < end) {
        ViewerWait(pc::WaitKind::kRetrace, pc);
      }
      return;
    }
    case pc::WaitKind::kKeyPoll:
    case pc::WaitKind::kFatalKey:
      // Each took a tick, and no timer reading paces them.
      anchor_.reset();
      ViewerWait(pc::WaitKind::kBusyPoll, pc);
      return;
    case pc::WaitKind::kBusyPoll:
    case pc::WaitKind::kPauseTick:
    case pc::WaitKind::kToneWait:
      // Paced by the timer readings around them.
      return;
  }
}

// The first reading after a reset only sets the anchor. With an anchor of 1000 recorded and 5000
// on the viewer, a reading of 1600 is due at 5600; measuring from the anchor keeps rounding to
// frames from adding up.
void SessionPlayer::PaceTo(uint64_t recorded_count) {
  const uint64_t now = viewer_->TimerCount();
  if (!anchor_) {
    anchor_ = {recorded_count, now};
    return;
  }
  const uint64_t due = anchor_->second + (recorded_count - anchor_->first);
  while (!stopped() && viewer_->TimerCount() + kCountsPerFrame / 2 < due) {
    ViewerWait(pc::WaitKind::kRetrace, *pc_);
  }
}

void SessionPlayer::ViewerWait(pc::WaitKind kind, pc::Pc& pc) {
  pc::Pc& shown = *shadow_;
  const pc::ScreenChanges changes = pc.screen.TakeChanges();
  if (changes.any) {
    for (int y = 0; y < pc::kScreenHeight; ++y) {
      const pc::RowSpan span = changes.rows[static_cast<size_t>(y)];
      // The span's last column is included.
      for (int x = span.first; x <= span.last; ++x) shown.screen.Plot(x, y, pc.screen.At(x, y));
    }
  }
  // Copied before each wait, so the recorded pointer replaces wherever the viewer's own input had
  // moved it.
  shown.mouse = pc.mouse;
  viewer_->Wait(kind, shown);
  // Keys typed at the viewer are thrown away, or they would fill the shadow's buffer.
  shown.keyboard.Clear();
  if (shown.closing()) {
    stopped_by_viewer_ = true;
    Stop();
  }
}

}  // namespace recording
