// A close raised from a signal handler ends a rest's sleep at once, wherever
// the signal falls: just before the sleep begins (after the host's last look
// at the flag), or during it in another thread. A sleep that relied on the
// signal interrupting it would run on to its time, and the test says so.
#include "hosts/sdl/close_signal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "hosts/sdl/event_pump.h"

namespace hosts::sdl {
namespace {

constexpr uint64_t kLong_ns = 20'000'000'000;

uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint64_t>(now.tv_sec) * 1'000'000'000 + static_cast<uint64_t>(now.tv_nsec);
}

bool Readable(int fd) {
  pollfd watch{fd, POLLIN, 0};
  return poll(&watch, 1, 0) == 1;
}

bool IsPoll([[maybe_unused]] long number) {
#if defined(SYS_poll)
  return number == SYS_poll;
#else
  return false;
#endif
}

CloseSignal* g_target = nullptr;

// SIGTERM raises `target`, as the program's handler raises the host's close,
// for as long as the fixture lives; a socket pair stands in for the X
// connection, with nothing to read.
class CloseSignalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(close_.Open());
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, connection_), 0);
    g_target = &close_;
    struct sigaction action {};
    action.sa_handler = [](int) { g_target->Raise(); };
    sigemptyset(&action.sa_mask);
    ASSERT_EQ(sigaction(SIGTERM, &action, &before_), 0);
  }
  void TearDown() override {
    sigaction(SIGTERM, &before_, nullptr);
    g_target = nullptr;
    close(connection_[0]);
    close(connection_[1]);
  }

  DescriptorWake Rest() {
    const uint64_t now = MonotonicNs();
    return SleepOnDescriptors(connection_[0], close_.fd(), now + kLong_ns, now);
  }

  CloseSignal close_;
  int connection_[2] = {-1, -1};
  struct sigaction before_ {};
};

TEST_F(CloseSignalTest, ASignalAfterTheLastLookButBeforeTheSleepEndsItAtOnce) {
  ASSERT_FALSE(close_.raised());  // the host looked: no close yet
  raise(SIGTERM);                 // the handler runs now, before the sleep
  EXPECT_EQ(Rest(), DescriptorWake::kClose);
  EXPECT_TRUE(close_.raised());
}

// The signal lands in a thread of its own while the main thread sleeps, so
// it interrupts nothing there.
TEST_F(CloseSignalTest, ASignalInAnotherThreadDuringTheSleepEndsIt) {
  const pid_t sleeper = static_cast<pid_t>(syscall(SYS_gettid));
  std::thread signaller([sleeper] {
    // Until the sleeper is seen in its poll, for 10 s at most; where /proc
    // does not tell, the signal may come before the sleep, which must end
    // it as well.
    const std::string path = "/proc/self/task/" + std::to_string(sleeper) + "/syscall";
    for (int i = 0; i < 10000; ++i) {
      std::string first;
      if (!(std::ifstream(path) >> first)) break;
      const long number = std::strtol(first.c_str(), nullptr, 10);
      if (first != "running" && (number == SYS_ppoll || IsPoll(number))) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    raise(SIGTERM);  // to this thread
  });
  EXPECT_EQ(Rest(), DescriptorWake::kClose);
  signaller.join();
}

TEST(CloseSignal, ACloseRaisedBeforeThePipeIsInItOnceOpened) {
  CloseSignal close_signal;
  EXPECT_EQ(close_signal.fd(), -1);
  close_signal.Raise();
  ASSERT_TRUE(close_signal.Open());
  EXPECT_TRUE(Readable(close_signal.fd()));
  EXPECT_TRUE(close_signal.raised());
}

// However often it is raised it never blocks, and a handler leaves errno as
// the code it interrupted had it, even when the full pipe refuses the byte.
TEST(CloseSignal, RaisedAgainAndAgainItNeverBlocksNorTouchesErrno) {
  CloseSignal close_signal;
  ASSERT_TRUE(close_signal.Open());
  for (int i = 0; i < 100'000; ++i) {
    errno = EINPROGRESS;
    close_signal.Raise();
    ASSERT_EQ(errno, EINPROGRESS) << "after " << i << " raises";
  }
  EXPECT_TRUE(Readable(close_signal.fd()));
}

}  // namespace
}  // namespace hosts::sdl
