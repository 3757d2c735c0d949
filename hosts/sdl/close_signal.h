#pragma once
// A close asked for from a signal handler, in a form a sleep can wait on:
// raising it sets a flag and writes a byte into a pipe of its own, and the
// byte stays there. A sleep that watches the pipe therefore wakes at once
// however late before it the signal came, even between the last look at the
// flag and the sleep itself, and whichever thread the signal interrupted.

#include <atomic>

namespace hosts::sdl {

class CloseSignal {
 public:
  constexpr CloseSignal() = default;
  ~CloseSignal();
  CloseSignal(const CloseSignal&) = delete;
  CloseSignal& operator=(const CloseSignal&) = delete;

  // Makes the pipe (once); a close raised before is written into it then.
  // False when no pipe could be had: the flag alone still works.
  bool Open();

  // Async-signal-safe.
  void Raise();
  bool raised() const { return raised_.load(); }

  // Readable once the close is raised; -1 before Open.
  int fd() const { return read_fd_; }

 private:
  std::atomic<bool> raised_{false};
  std::atomic<int> write_fd_{-1};
  int read_fd_ = -1;
  static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
};

}  // namespace hosts::sdl
