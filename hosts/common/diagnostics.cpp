#include "hosts/common/diagnostics.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace hosts {

void WriteDiagnostic(std::string_view text) {
  while (!text.empty()) {
    // Written only while stderr has room: a pipe or terminal nobody reads
    // would block the write. A pipe with room takes up to PIPE_BUF at once.
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (poll(&out, 1, 0) != 1 || (out.revents & POLLOUT) == 0) return;
    const size_t chunk = text.size() < PIPE_BUF ? text.size() : PIPE_BUF;
    const ssize_t written = write(STDERR_FILENO, text.data(), chunk);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // closed, broken or full: the line is lost
    text.remove_prefix(static_cast<size_t>(written));
  }
}

void PrepareStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number: the one just found closed.
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) close(null);
  }
  signal(SIGPIPE, SIG_IGN);
}

}  // namespace hosts
