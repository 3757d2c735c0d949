#pragma once
// Silences standard error while it lives: libraries that start up (SDL's
// video drivers, the Wayland client library) print lines of their own when
// they fail, and kwad reports a failure in one line of its own.

namespace app {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the real standard error, put back at the end
};

}  // namespace app
