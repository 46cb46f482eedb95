// The test fixtures' processes end with the test's process however it ends: killed with SIGKILL,
// as ctest kills a test at its time-out, no destructor runs, and yet nothing it started is left;
// at an ordinary end not even a daemon that left its parent is.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

class FixtureLifetime : public ::testing::TestWithParam<std::string> {};

// The tmux server and the program in its pane, Xvfb, Pluvaro's window on it and Pluvaro in a
// pseudo-terminal are gone within a few seconds of their owner's end, and at an ordinary end a
// daemon too, which the owner adopted when it left its parent. (A killed owner cannot take
// its daemons along; at a time-out ctest's kill of the whole tree, which holds them, does.)
TEST_P(FixtureLifetime, WhatATestStartedEndsWithIt) {
  const bool killed = GetParam() == "killed";
  TempDir scratch;
  ChildOptions options;
  options.standardError = scratch / "err";
  // The fixtures' temporary directories, which a killed owner cannot remove, go with this one.
  options.setEnvironment = {"TMPDIR=" + scratch.path().string()};
  ChildProcess owner({PLUVARO_FIXTURE_OWNER_PROBE_PATH, scratch.path().string(), GetParam()},
                     options);
  ASSERT_TRUE(eventually([&] { return std::filesystem::exists(scratch / "pids"); }))
      << readFileBytes(scratch / "err");
  std::vector<pid_t> pids;
  std::istringstream lines(readFileBytes(scratch / "pids"));
  for (pid_t pid = 0; lines >> pid;) pids.push_back(pid);
  ASSERT_EQ(pids.size(), killed ? 5u : 6u) << readFileBytes(scratch / "pids");
  if (killed) {
    for (const pid_t pid : pids) EXPECT_TRUE(processRuns(pid)) << pid;
    owner.sendSignal(SIGKILL);
  }
  EXPECT_EQ(owner.waitFor(std::chrono::seconds(20)), killed ? 128 + SIGKILL : 0)
      << readFileBytes(scratch / "err");
  std::string left;
  EXPECT_TRUE(eventually(
      [&] {
        left.clear();
        for (const pid_t pid : pids) {
          if (processRuns(pid)) left += " " + std::to_string(pid);
        }
        return left.empty();
      },
      std::chrono::seconds(10)))
      << "still running:" << left << " (of the tmux server, its pane, Xvfb, the window, the "
      << "terminal's program and the daemon, in that order: " << readFileBytes(scratch / "pids")
      << ")";
}

INSTANTIATE_TEST_SUITE_P(Ways, FixtureLifetime, ::testing::Values("killed", "ends"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param == "killed" ? "Killed" : "Ends";
                         });

}  // namespace
}  // namespace pluvaro::testing
