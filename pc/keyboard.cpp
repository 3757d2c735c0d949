/*
 * Presses enter a ring at the tail and polls take them from the head, oldest first.
 */
#include "pc/keyboard.h"

namespace pc {

bool Keyboard::Press(Key key) {
  ++presses_;
  ++keystrokes_;
  // With 16 slots, tail 15 wraps to 0.
  const int next = (tail_ + 1) % kSlots;
  if (next == head_) return false;  // full: the BIOS beeps and drops it
  ring_[tail_] = key;
  tail_ = next;
  return true;
}

std::string Keyboard::PollKey() {
  ++reads_;
  if (empty()) return "";
  const Key key = ring_[head_];
  head_ = (head_ + 1) % kSlots;
  if (key.ascii != 0) return std::string(1, static_cast<char>(key.ascii));
  return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace pc
