#pragma once
// The BIOS type-ahead buffer: room for 15 keys; a key pressed while it is
// full is dropped. PollKey reads it without waiting.

#include <array>
#include <cstdint>
#include <string>

namespace pc {

// A key as the BIOS stores it: the character code, or 0 and the scan code
// for an extended key.
struct Key {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

namespace keys {
inline constexpr Key kBackspace{8, 0x0E};
inline constexpr Key kTab{9, 0x0F};
inline constexpr Key kEnter{13, 0x1C};
inline constexpr Key kEsc{27, 0x01};
inline constexpr Key kSpace{32, 0x39};
inline constexpr Key kHome{0, 71};
inline constexpr Key kUp{0, 72};
inline constexpr Key kPageUp{0, 73};
inline constexpr Key kLeft{0, 75};
inline constexpr Key kRight{0, 77};
inline constexpr Key kEnd{0, 79};
inline constexpr Key kDown{0, 80};
inline constexpr Key kPageDown{0, 81};
inline constexpr Key kInsert{0, 82};
inline constexpr Key kDelete{0, 83};
// F1..F10 are scan codes 59..68.
constexpr Key Function(int n) {
  return Key{0, static_cast<uint8_t>(58 + n)};
}
// An ordinary character key.
constexpr Key Char(char c) {
  return Key{static_cast<uint8_t>(c), 0};
}
}  // namespace keys

class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  // A key press from the host. Returns false when the buffer was full and the
  // key was dropped; the press is counted either way.
  bool Press(Key key);

  // A press of a key the BIOS stores nothing for (Shift, Ctrl, Alt, the
  // locks): the keyboard interrupt still comes, so it ends a pause all the same.
  void PressWithoutKey() { ++presses_; }

  // "" when no key waits, one character, or chr(0) and the scan code.
  std::string PollKey();

  void Clear() {
    head_ = tail_ = 0;
    ++reads_;
  }
  bool empty() const { return head_ == tail_; }
  int size() const { return (tail_ - head_ + kSlots) % kSlots; }
  // The key waiting `i` places from the front (0 is the next read), i < size().
  Key at(int i) const { return ring_[static_cast<size_t>((head_ + i) % kSlots)]; }

  // Presses seen so far, buffered or dropped: a pause ends when this moves.
  uint64_t presses() const { return presses_; }
  // Presses of keys that have a code (not Shift and the like), buffered or
  // dropped: what a BIOS keyboard read, such as the fatal report's, waits for.
  uint64_t keystrokes() const { return keystrokes_; }
  // Polls and clears by the program so far: the PC tells by it whether the
  // program looked at the keyboard.
  uint64_t reads() const { return reads_; }

 private:
  // One slot stays free to tell a full ring from an empty one, as the BIOS does.
  static constexpr int kSlots = kCapacity + 1;
  std::array<Key, kSlots> ring_{};
  int head_ = 0;
  int tail_ = 0;
  uint64_t presses_ = 0;
  uint64_t keystrokes_ = 0;
  uint64_t reads_ = 0;
};

}  // namespace pc
