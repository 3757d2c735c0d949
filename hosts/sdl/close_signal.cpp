#include "hosts/sdl/close_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hosts::sdl {

CloseSignal::~CloseSignal() {
  const int write_fd = write_fd_.exchange(-1);
  if (write_fd >= 0) close(write_fd);
  if (read_fd_ >= 0) close(read_fd_);
}

bool CloseSignal::Open() {
  if (read_fd_ >= 0) return true;
  int ends[2];
  if (pipe(ends) != 0) return false;
  for (int end : ends) {
    // Raise never blocks: a full pipe holds a close already.
    fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  read_fd_ = ends[0];
  write_fd_.store(ends[1]);
  if (raised()) Raise();
  return true;
}

void CloseSignal::Raise() {
  raised_.store(true);
  const int fd = write_fd_.load();
  if (fd < 0) return;
  // The handler must leave errno as the code it interrupted had it.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  errno = saved;
}

}  // namespace hosts::sdl
