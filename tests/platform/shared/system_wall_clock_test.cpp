// The hosts' wall clock on POSIX: its sleeps last their whole time through signals caught by a
// handler (as curses catches some), and end at once on a stop signal.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/shared/os/system_wall_clock.hpp"

extern "C" void takeNoAction(int /*signal*/) {}

namespace pluvaro {
namespace {

constexpr std::uint64_t ms = 1'000'000;  // nanoseconds

TEST(SystemWallClock, ASleepOutlastsCaughtSignalsAndEndsOnAStop) {
  struct sigaction caught {};
  caught.sa_handler = takeNoAction;
  struct sigaction previous {};
  ASSERT_EQ(sigaction(SIGUSR1, &caught, &previous), 0);
  SystemWallClock clock;
  const pthread_t sleeper = pthread_self();
  std::atomic<bool> stopNow{false};
  std::jthread signals([&](const std::stop_token& done) {
    while (!done.stop_requested()) {
      pthread_kill(sleeper, stopNow ? SIGTERM : SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });

  // Fifty signals caught in a sleep of 100 ms.
  std::uint64_t start = clock.nowNanos();
  clock.sleepForNanos(100 * ms);
  EXPECT_GE(clock.nowNanos() - start, 100 * ms);
  EXPECT_FALSE(clock.stopRequested());

  // A stop ends a long sleep within moments.
  stopNow = true;
  start = clock.nowNanos();
  clock.sleepForNanos(60'000 * ms);
  EXPECT_LT(clock.nowNanos() - start, 30'000 * ms);
  EXPECT_TRUE(clock.stopRequested());
  signals.request_stop();
  signals.join();
  sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
}  // namespace pluvaro
