// Hundreds of seeded random runs of pluvaro-sim: keys at any moment, starts just before
// midnight, valid and hand-edited configuration files. Whatever happens, a run ends only by Esc
// or at its stop time, never by a crash or a sanitizer report, and leaves pluvaro.cfg sound.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "config_soundness.hpp"
#include "scenario.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

constexpr int runsPerCase = 40;

// The screen Esc leaves: text mode (80 or 40 columns) cleared in colour 0.
bool isLeftByEsc(const PalettePicture& end) {
  return (isTextScreen(end, 80) || isTextScreen(end, 40)) && litPixels(end) == 0;
}

void checkRun(const Scenario& scenario) {
  SCOPED_TRACE(scenario.summary);
  TempDir dir;
  if (scenario.config) writeFileBytes(dir / "pluvaro.cfg", *scenario.config);
  std::vector<std::string> arguments = scenario.arguments;
  // Written only when the run reaches its stop time; the end shot after every end.
  arguments.insert(arguments.end(), {"--shot", scenario.until + "=" + (dir / "stop.png").string(),
                                     "--shot", "end=" + (dir / "end.png").string()});
  const RunResult run = runSim(dir.path(), arguments);

  EXPECT_EQ(run.exitStatus, 0) << run.err;
  if (fs::exists(dir / "stop.png")) {
    EXPECT_EQ(run.err, "");
  } else {
    EXPECT_TRUE(scenario.typesEsc) << "the run ended before its stop time without an Esc";
    EXPECT_TRUE(isLeftByEsc(loadShot(dir / "end.png"))) << "the run ended, but not by Esc";
    EXPECT_TRUE(std::regex_match(
        run.err, std::regex("pluvaro-sim: warning: --shot [0-9.]+=.*/stop\\.png not written: the "
                            "run ended at [0-9.]+ s, when the program ended\n")))
        << run.err;
  }
  EXPECT_TRUE(configStaysSound(scenario.config, readFileBytes(dir / "pluvaro.cfg")));
}

// Each case is a CTest test of its own, so that the batches run in parallel.
class RandomRuns : public ::testing::TestWithParam<int> {};

TEST_P(RandomRuns, EndByEscOrStopTimeAndLeaveTheFileSound) {
  for (int i = 0; i < runsPerCase; ++i) {
    checkRun(randomScenario(static_cast<std::uint64_t>(GetParam()) * runsPerCase + i));
    if (HasFailure()) return;  // one reproducible failure says it; the rest would repeat it
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomRuns, ::testing::Range(0, 10));

}  // namespace
}  // namespace pluvaro::testing
