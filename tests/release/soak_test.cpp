// The soak run: pluvaro-sim at the shortest picture period (mode 7, 20 fields, grain 10: a new
// picture every 16 seconds) for a virtual hour in the test suite, and for a virtual day by
// `cmake --build <dir> --target soak`. Every restart is seen on the screen, and the peak memory
// stays where a run of a few pictures has it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "support/config_bytes.hpp"
#include "support/peak_memory.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

// A 16-second restart interval is 291 ticks of the PC timer (65536 / 1193182 s each); the
// first picture's timer is armed at the start of the run.
constexpr double restartPeriod = 291 * 65536.0 / 1193182.0;
// A restart holds the finished picture for 5 s and then leaves the screen empty for 1 s.
constexpr double intoTheEmptySecond = 5.5;

struct SoakFigures {
  int restartsExpected = 0;
  int restartsSeen = 0;
  long peakMemoryKiB = 0;
  double seconds = 0;
};

std::string at(double seconds) {
  return std::to_string(seconds);
}

// Runs the soak's script for `virtualSeconds`, but stops it after `stopSeconds`: a run stopped
// early has the same script, and so holds the same memory for it, as the whole one.
SoakFigures soak(double virtualSeconds, double stopSeconds) {
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile(" 7", " 20", " 10"));
  // The screen in the middle of every restart's empty second, and now and then just before a
  // restart, when the picture must be there.
  std::vector<std::string> arguments{"--until", at(stopSeconds)};
  SoakFigures figures;
  for (int k = 1; k * restartPeriod + 6 <= virtualSeconds; ++k) {
    const std::string name = std::to_string(k);
    arguments.insert(arguments.end(), {"--shot", at(k * restartPeriod + intoTheEmptySecond) + "=" +
                                                     (dir / ("empty-" + name + ".png")).string()});
    if (k % 25 == 1) {
      arguments.insert(arguments.end(), {"--shot", at(k * restartPeriod - 0.5) + "=" +
                                                       (dir / ("full-" + name + ".png")).string()});
    }
    if (k * restartPeriod + 6 <= stopSeconds) figures.restartsExpected = k;
  }

  const auto start = std::chrono::steady_clock::now();
  const RunResult run = runSim(dir.path(), arguments);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.peakMemoryKiB = run.peakMemoryKiB;
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  // A run stopped early warns of the screenshots beyond its stop, and of nothing else.
  std::string otherOutput = run.err;
  if (stopSeconds < virtualSeconds) {
    otherOutput = std::regex_replace(
        otherOutput,
        std::regex("pluvaro-sim: warning: --shot [^\n]* not written: the run ended "
                   "at [0-9.]+ s, at its --until time\n"),
        "");
  }
  EXPECT_EQ(otherOutput, "");

  for (int k = 1; k <= figures.restartsExpected; ++k) {
    const std::string name = std::to_string(k);
    if (litPixels(loadShot(dir / ("empty-" + name + ".png"))) == 0) ++figures.restartsSeen;
    if (k % 25 == 1) {
      EXPECT_GT(litPixels(loadShot(dir / ("full-" + name + ".png"))), 320u * 200u / 4)
          << "no finished picture before restart " << k;
    }
  }
  return figures;
}

void soakAndReport(double virtualSeconds, const char* length) {
  const SoakFigures baseline = soak(virtualSeconds, 4 * restartPeriod + 6);
  const SoakFigures figures = soak(virtualSeconds, virtualSeconds);
  std::printf(
      "soak: one virtual %s (%.0f s) in mode 7 with 20 fields and grain 10: %d restarts, peak "
      "memory %ld KiB (%ld KiB when stopped after %d restarts), %.1f s\n",
      length, virtualSeconds, figures.restartsSeen, figures.peakMemoryKiB, baseline.peakMemoryKiB,
      baseline.restartsSeen, figures.seconds);
  EXPECT_EQ(figures.restartsSeen, figures.restartsExpected);
  if (peakMemoryIsTheProgram) {
    EXPECT_LE(figures.peakMemoryKiB, baseline.peakMemoryKiB + peakGrowthKiB);
  }
}

TEST(Soak, OneVirtualHour) {
  soakAndReport(3600, "hour");
}

// Run by the soak target only.
TEST(Soak, DISABLED_OneVirtualDay) {
  soakAndReport(86400, "day");
}

}  // namespace
}  // namespace pluvaro::testing
