// Nothing accumulates from one picture or one visit to the settings form to the next: a run of
// hundreds of restarts and saves peaks at the memory of a run of a few, and it gets by with a
// handful of file descriptors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/config_bytes.hpp"
#include "support/peak_memory.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

// Standard input, output and error, the configuration file or a shot, and a little room.
constexpr const char* descriptorLimit = "--nofile=8:8";

// Every 40 virtual seconds: F1, the screen mode 7 or 13 (alternately, ending on 13, which the
// file does not hold before), Enter and Esc, which saves. Between the visits the pictures restart
// every 16 seconds.
std::vector<std::string> visitsUntil(int seconds) {
  std::vector<std::string> arguments{"--cost-us", "5000", "--until", std::to_string(seconds)};
  const int visits = (seconds - 10) / 40;
  for (int k = 0; k < visits; ++k) {
    const int t = 40 * k + 5;
    arguments.insert(arguments.end(),
                     {"--key", std::to_string(t) + "=F1", "--type",
                      std::to_string(t) + ".5=" + ((visits - 1 - k) % 2 == 0 ? "13" : "7"), "--key",
                      std::to_string(t) + ".6=Enter", "--key", std::to_string(t + 1) + "=Esc"});
  }
  return arguments;
}

TEST(Flatness, ManyRestartsAndSavesNeedNoMoreMemoryOrFilesThanAFew) {
  TempDir fewDir, manyDir;
  const std::string config = quietConfigFile(" 7", " 20", " 10");
  writeFileBytes(fewDir / "pluvaro.cfg", config);
  writeFileBytes(manyDir / "pluvaro.cfg", config);

  const RunResult few = runSim(fewDir.path(), visitsUntil(400));
  ASSERT_EQ(few.exitStatus, 0) << few.err;

  std::vector<std::string> limited{descriptorLimit, PLUVARO_SIM_PATH, "--dir",
                                   manyDir.path().string()};
  for (const std::string& argument : visitsUntil(20000)) limited.push_back(argument);
  limited.insert(limited.end(), {"--shot", "end=" + (manyDir / "end.png").string()});
  const RunResult many = runProcess("/usr/bin/prlimit", limited);

  // A descriptor kept open by a save or a restart would soon leave none for the next save or
  // for the end shot.
  EXPECT_EQ(many.exitStatus, 0) << many.err;
  EXPECT_EQ(many.err, "");
  EXPECT_EQ(readFileBytes(manyDir / "pluvaro.cfg").substr(0, 3), " 13") << "the last save is lost";
  if (peakMemoryIsTheProgram) {
    EXPECT_LE(many.peakMemoryKiB, few.peakMemoryKiB + peakGrowthKiB)
        << "1250 restarts and 500 saves peak at " << many.peakMemoryKiB << " KiB, 25 restarts "
        << "and 10 saves at " << few.peakMemoryKiB << " KiB";
  }
}

}  // namespace
}  // namespace pluvaro::testing
