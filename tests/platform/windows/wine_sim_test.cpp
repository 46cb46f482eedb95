// pluvaro-sim.exe of the Windows build under wine draws the same pictures as the native
// pluvaro-sim, and writes the same pluvaro.cfg.
#include <gtest/gtest.h>

#include "support/config_bytes.hpp"
#include "support/shots.hpp"
#include "wine_desktop.hpp"

namespace pluvaro::testing {
namespace {

// One run, given alike to both programs. The arguments must take the shots a.png and b.png, which
// the test loads after each run, and must bring the program to its end.
struct Scenario {
  const char* name;
  std::string config;  // empty: none, so that the run writes the defaults
  std::vector<std::string> arguments;
};

TEST(WineSim, DrawsTheNativePicturesPixelForPixel) {
  // In the last scenario 1, 0 and Enter are typed at 4, 4.1 and 4.2, a.png shows the form at 5,
  // the Esc at 6 leaves it, and the one at 21 ends the run before its limit of 30.
  const Scenario scenarios[] = {
      {"first start: intro, then the first picture",
       "",
       {"--key", "3=Space", "--shot", "3=a.png", "--shot", "40=b.png", "--until", "40"}},
      {"mode 13, 20 fields, grain 10, border",
       configFile(" 13", " 20", " 10", " 0", "J", " 4", "N"),
       {"--shot", "30=a.png", "--shot", "120=b.png", "--until", "120"}},
      {"settings form typed into, Esc to leave",
       quietConfigFile(" 9"),
       {"--key", "2=F1", "--key", "4=1", "--key", "4.1=0", "--key", "4.2=Enter", "--shot",
        "5=a.png", "--key", "6=Esc", "--shot", "20=b.png", "--key", "21=Esc", "--until", "30"}},
  };
  // One desktop serves all scenarios; what keeps them apart is the fresh pair of directories for
  // each.
  WineDesktop desktop;
  const std::filesystem::path windowsSim = windowsBuildFile("apps/windows/pluvaro-sim.exe");
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    TempDir native, windows;
    // No file at all is written for an empty config: an empty file would not be a first start.
    if (!scenario.config.empty()) {
      writeFileBytes(native / "pluvaro.cfg", scenario.config);
      writeFileBytes(windows / "pluvaro.cfg", scenario.config);
    }
    // Both start in their own directory, where the shots' relative names land.
    TempDir logs;
    ChildOptions nativeOptions;
    nativeOptions.workingDirectory = native.path();
    // The log has a directory of its own, apart from the files the run leaves.
    nativeOptions.standardError = logs / "native.log";
    std::vector<std::string> command = {PLUVARO_SIM_PATH};
    command.insert(command.end(), scenario.arguments.begin(), scenario.arguments.end());
    ChildProcess nativeRun(command, nativeOptions);
    // A run that is still going after 30 seconds has no status and fails here as well, before its
    // shots are loaded.
    ASSERT_EQ(nativeRun.waitFor(std::chrono::seconds(30)), 0) << readFileBytes(logs / "native.log");
    ASSERT_EQ(desktop.run(windowsSim, scenario.arguments, windows.path()), 0);
    for (const char* shot : {"a.png", "b.png"}) {
      const PalettePicture expected = loadShot(native / shot), drawn = loadShot(windows / shot);
      EXPECT_EQ(drawn.width, expected.width) << shot;
      EXPECT_EQ(drawn.height, expected.height) << shot;
      EXPECT_EQ(drawn.paletteSize, expected.paletteSize) << shot;
      EXPECT_EQ(drawn.palette, expected.palette) << shot;
      // Compared inside EXPECT_TRUE so that a failure names the shot instead of printing the
      // indices.
      EXPECT_TRUE(drawn.indices == expected.indices) << shot << " differs";
      // Two blank pictures would also be equal, so at least one pixel must be lit.
      EXPECT_GT(litPixels(drawn), 0u) << shot;
    }
    // Read once both programs have ended; this covers the defaults written at a first start and
    // the value typed into the form.
    EXPECT_EQ(readFileBytes(windows / "pluvaro.cfg"), readFileBytes(native / "pluvaro.cfg"));
  }
}

}  // namespace
}  // namespace pluvaro::testing
