// What the writer writes, the reader reads back as the same answers, for
// sequences shaped like sessions: polls in loops, motion, clicks, keys.

#include <algorithm>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "hosts/recording/recording_format.h"

namespace recording {
namespace {

std::string Write(const std::vector<Entry>& entries, bool end = true) {
  std::string text;
  Writer writer({kFormatVersion, "1.0", "0123456789abcdef", "headless"},
                [&text](std::string_view line) { text += line; });
  for (const Entry& entry : entries) writer.Add(entry);
  if (end) writer.End(Ending::kQuit);
  return text;
}

// Waits that gave nothing come back one by one, as the player meets them.
std::vector<Entry> Unrolled(const std::vector<Entry>& entries) {
  std::vector<Entry> out;
  for (const Entry& entry : entries) {
    const auto* wait = std::get_if<WaitAnswer>(&entry);
    if (wait == nullptr || wait->repeat == 1) {
      out.push_back(entry);
      continue;
    }
    WaitAnswer one = *wait;
    one.repeat = 1;
    for (uint32_t i = 0; i < wait->repeat; ++i) out.push_back(one);
  }
  return out;
}

// A session-like sequence from a seed: runs of a few kinds of loop.
WaitAnswer Waited(pc::WaitKind kind) {
  WaitAnswer wait;
  wait.kind = kind;
  return wait;
}

std::vector<Entry> Session(uint32_t seed) {
  std::mt19937 random(seed);
  const auto pick = [&random](int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
  };
  std::vector<Entry> entries;
  uint64_t count = 1000000;
  int x = 320;
  int y = 100;
  for (int loop = 0; loop < 60; ++loop) {
    const int turns = 1 + pick(12);
    switch (pick(6)) {
      case 0:  // a busy wait: a reading, a poll
        for (int i = 0; i < turns; ++i) {
          count += pick(3) == 0 ? 0 : 1193;
          entries.emplace_back(std::in_place_type<TimerAnswer>, count);
          entries.push_back(Waited(pc::WaitKind::kBusyPoll));
        }
        break;
      case 1:  // readings alone
        for (int i = 0; i < turns; ++i) {
          count += static_cast<uint64_t>(pick(2));
          entries.emplace_back(std::in_place_type<TimerAnswer>, count);
        }
        break;
      case 2:  // the pointer moving, small steps and large
        for (int i = 0; i < turns; ++i) {
          WaitAnswer wait;
          if (pick(4) != 0) {
            const int step = pick(5) == 0 ? 40 : 3;
            const int was_x = x;
            const int was_y = y;
            x = std::clamp(x + 2 * (pick(2 * step + 1) - step), 0, 638);
            y = std::clamp(y + pick(2 * step + 1) - step, 0, 199);
            // A host reports a move only when the pointer went somewhere.
            if (x != was_x || y != was_y) {
              wait.moved = true;
              wait.x = x;
              wait.y = y;
            }
          }
          entries.push_back(wait);
        }
        break;
      case 3:  // a click, a key, a rest
      {
        WaitAnswer press, release, rest;
        press.buttons = 1;
        release.buttons = 0;
        release.keys = {{'a', 0x1E}};
        release.keyless = 1;
        rest.lasted_ms = 1500;
        entries.insert(entries.end(), {press, release, rest});
      } break;
      case 4:  // a pause's ticks
        for (int i = 0; i < turns; ++i) {
          count += 65536;
          entries.emplace_back(std::in_place_type<TimerAnswer>, count);
          entries.push_back(Waited(pc::WaitKind::kPauseTick));
        }
        break;
      case 5:
        entries.push_back(
            Mark{"PlayLoop", std::to_string(loop * 250), 0x1234abcdu, static_cast<uint32_t>(loop)});
        break;
    }
  }
  return entries;
}

TEST(RecordingRoundTrip, SessionsReadBackAsWritten) {
  for (uint32_t seed = 0; seed < 300; ++seed) {
    const std::vector<Entry> entries = Session(seed);
    const std::string text = Write(entries);
    const auto parsed = Parse(text);
    ASSERT_TRUE(std::holds_alternative<Recording>(parsed))
        << "seed " << seed << ": line " << std::get<ParseError>(parsed).line << ": "
        << std::get<ParseError>(parsed).message << "\n"
        << text;
    const Recording& recording = std::get<Recording>(parsed);
    const std::vector<Entry> got = Unrolled(recording.entries);
    const std::vector<Entry> want = Unrolled(entries);
    const auto [differs, _] = std::mismatch(got.begin(), got.end(), want.begin(), want.end());
    ASSERT_EQ(got.size(), want.size()) << "seed " << seed << "\n" << text;
    ASSERT_TRUE(differs == got.end())
        << "seed " << seed << ": entry " << (differs - got.begin()) << " differs\n"
        << text;
    EXPECT_EQ(recording.ending, Ending::kQuit);
  }
}

}  // namespace
}  // namespace recording
