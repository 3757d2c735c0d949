// The press-hold rule: every state one button can be in under every event,
// and the runs of events a window brings in each kind of wait, with the
// buttons the driver shows after each one.
#include "hosts/common/press_hold.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "pc/mouse_driver.h"

namespace hosts {
namespace {

// One button's part of the state, drawn on bit 0 and moved onto `bit`.
PressHold On(const PressHold& pattern, uint16_t bit) {
  auto put = [bit](uint16_t flag) { return static_cast<uint16_t>(flag != 0 ? bit : 0); };
  return {put(pattern.down), put(pattern.pressed), put(pattern.held)};
}

constexpr PressHold kUp{0, 0, 0};
constexpr PressHold kDownBefore{1, 0, 0};  // pressed in an earlier wait
constexpr PressHold kPressedNow{1, 1, 0};  // pressed in this wait
constexpr PressHold kTapped{1, 1, 1};      // pressed and released in this wait

const char* StateName(const PressHold& pattern) {
  if (pattern == kUp) return "up";
  if (pattern == kDownBefore) return "down from an earlier wait";
  if (pattern == kPressedNow) return "pressed in this wait";
  if (pattern == kTapped) return "tapped in this wait";
  return "unreachable";
}

const char* EventName(HoldEvent event) {
  switch (event) {
    case HoldEvent::kWaitBegins:
      return "a wait begins";
    case HoldEvent::kPress:
      return "press";
    case HoldEvent::kRelease:
      return "release";
  }
  return "?";
}

TEST(PressHold, EveryStateOfAButtonUnderEveryEvent) {
  const struct {
    PressHold from;
    HoldEvent event;
    PressHold to;
  } transitions[] = {
      {kUp, HoldEvent::kWaitBegins, kUp},
      {kUp, HoldEvent::kPress, kPressedNow},
      {kUp, HoldEvent::kRelease, kUp},  // a release with no press
      {kDownBefore, HoldEvent::kWaitBegins, kDownBefore},
      {kDownBefore, HoldEvent::kPress, kPressedNow},
      {kDownBefore, HoldEvent::kRelease, kUp},  // the program has seen it down
      {kPressedNow, HoldEvent::kWaitBegins, kDownBefore},
      {kPressedNow, HoldEvent::kPress, kPressedNow},
      {kPressedNow, HoldEvent::kRelease, kTapped},  // held: not seen yet
      {kTapped, HoldEvent::kWaitBegins, kUp},       // the program has run once with it down
      {kTapped, HoldEvent::kPress, kPressedNow},    // pressed again: nothing left to release
      {kTapped, HoldEvent::kRelease, kTapped},
  };
  for (uint16_t bit : {pc::kLeftButton, pc::kRightButton, pc::kMiddleButton}) {
    for (const auto& t : transitions) {
      EXPECT_EQ(NextPressHold(On(t.from, bit), t.event, bit), On(t.to, bit))
          << "button " << bit << " " << StateName(t.from) << ", " << EventName(t.event);
    }
  }
}

// Events as the window brings them: "|" a wait begins (so the program has run
// since the one before), "L+" / "L-" a left press / release, "R" the right
// button, "M" the middle one. Buttons shown: "-" none, else their letters.
uint16_t ButtonBits(std::string_view letters) {
  uint16_t bits = 0;
  for (char c : letters) {
    if (c == 'L') bits |= pc::kLeftButton;
    if (c == 'R') bits |= pc::kRightButton;
    if (c == 'M') bits |= pc::kMiddleButton;
  }
  return bits;
}

std::vector<std::string> Words(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(PressHold, WhatTheDriverShowsThroughEachKindOfWait) {
  // The rule does not ask the kind of wait: the host knows only that the
  // program has run between two, not whether it read the buttons. The kinds
  // differ in how events fall into waits. The play loop reads the buttons
  // once between two retrace waits, which take every event of a frame. A
  // busy wait reads none between its polls, and a poll takes every event of
  // its tick, so a tap in it is gone after one stretch. A press ends a pause
  // tick at once, so its release falls in the next one, unless both were
  // waiting when the tick began.
  const struct {
    const char* name;
    PressHold start;
    const char* events;
    const char* shown;  // after each event
  } cases[] = {
      {"retrace: a tap is held until the next wait", kUp, "| L+ L- | |", "- L L - -"},
      {"retrace: a press across waits is released at once", kUp, "| L+ | | L- |", "- L L L - -"},
      {"retrace: two taps in one wait are one press", kUp, "| L+ L- L+ L- | |", "- L L L L - -"},
      {"retrace: a tap, then a press, stays down", kUp, "| L+ L- L+ | L- |", "- L L L L - -"},
      {"retrace: a release with no press changes nothing", kUp, "| L- R- |", "- - - -"},
      {"retrace: the right button is held the same", kUp, "| R+ R- | |", "- R R - -"},
      {"retrace: left and right tapped together", kUp, "| L+ R+ L- R- | |", "- L LR LR LR - -"},
      {"retrace: a right tap under a left held from before", On(kDownBefore, pc::kLeftButton),
       "| R+ R- | L- |", "L LR LR L - -"},
      {"retrace: buttons down from before go up one by one", kUp, "| L+ R+ | L- | R- |",
       "- L LR LR R R - -"},
      {"retrace: the middle button too", kUp, "| M+ M- | |", "- M M - -"},
      {"busy poll: a press, then its release and a tap in the next poll", kUp,
       "| L+ | L- L+ L- | |", "- L L - L L - -"},
      {"pause tick: a press ends the tick, its release comes at once", kUp, "| L+ | L- |",
       "- L L - -"},
      {"pause tick: press and release waiting together are held", kUp, "| L+ L- | R+ | R- |",
       "- L L - R R - -"},
      {"a tap held from the wait before goes up when the next begins", On(kTapped, pc::kLeftButton),
       "| |", "- -"},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> events = Words(c.events);
    const std::vector<std::string> shown = Words(c.shown);
    ASSERT_EQ(events.size(), shown.size()) << c.name;
    PressHold state = c.start;
    for (size_t i = 0; i < events.size(); ++i) {
      const std::string& e = events[i];
      ASSERT_TRUE(e == "|" || (e.size() == 2 && (e[1] == '+' || e[1] == '-'))) << c.name << e;
      if (e == "|") {
        state = NextPressHold(state, HoldEvent::kWaitBegins);
      } else {
        const HoldEvent event = e[1] == '+' ? HoldEvent::kPress : HoldEvent::kRelease;
        state = NextPressHold(state, event, ButtonBits(e.substr(0, 1)));
      }
      EXPECT_EQ(state.down, ButtonBits(shown[i])) << c.name << ", after event " << i << " " << e;
    }
  }
}

}  // namespace
}  // namespace hosts
