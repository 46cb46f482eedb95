// The stop signals as the POSIX hosts take them up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>

#include "platform/shared/os/stop_signals.hpp"

namespace pluvaro {
namespace {

// Stop signals in quick succession (one of each, all pending at once): the first is the request
// to stop, and those still pending as the program ends are taken up, so that it ends in order
// with status 0 instead of being killed by one of them as the signal mask is restored. In a child
// process, with the signals' default actions, which would kill it.
TEST(StopSignals, SignalsStillPendingAtTheEndAreTakenUp) {
  EXPECT_EXIT(
      {
        for (const int stop : {SIGINT, SIGTERM, SIGHUP}) std::signal(stop, SIG_DFL);
        {
          StopSignals stops;
          for (const int stop : {SIGTERM, SIGINT, SIGHUP}) kill(getpid(), stop);
          if (!stops.waitFor(std::chrono::microseconds(0))) std::_Exit(2);
        }
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pluvaro
