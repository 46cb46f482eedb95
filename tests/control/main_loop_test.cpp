// The main loop's colour cycle and the re-choosing of the grains.
#include <gtest/gtest.h>

#include <set>

#include "control/main_loop.hpp"
#include "generator/generator.hpp"
#include "support/config_bytes.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

// A host that ends the run at the poll after `passes` polls, so that exactly that many main-loop
// passes complete.
class PassCountingHost final : public Host {
 public:
  explicit PassCountingHost(long passes) : pollsLeft_(passes + 1) {}
  void attach(HostLink) override {}
  bool canShowMode(int) const override { return true; }
  void beforeTimedOperation() override {
    if (--pollsLeft_ == 0) throw ProgramEnd{0, {}};
  }
  void service() override {}
  std::uint64_t timeOfDayMicros() override { return 0; }
  std::uint64_t monotonicMicros() override { return 0; }
  void idle() override {}

 private:
  long pollsLeft_;
};

// Random numbers drawn by `passes` passes with one field in mode 12 and grain 2: two per step,
// and one more at every re-choosing, which comes before passes 251, 501, ...
long drawsAfterPasses(long passes) {
  PassCountingHost host(passes);
  Program program(host);
  Settings& settings = program.config.settings;
  settings.screenMode = 12;
  settings.fieldCount = 1;
  settings.maxGrain = 2;
  program.machine.trap.inForce = ErrorTrap::IgnoreErrors;
  EXPECT_EQ(program.machine.screen.setScreenMode(12), ErrorCode::None);
  setupGenerator(program.machine, settings, program.generator);
  EXPECT_EQ(program.generator.recolourAfter, 250);
  program.generator.currentColour = 1;
  program.generator.stepCount = 1;

  RandomGenerator replay = program.machine.random;
  try {
    runMainLoop(program);
  } catch (const ProgramEnd&) {
  }
  long draws = 0;
  while (replay.randomSeed != program.machine.random.randomSeed && draws < 10'000) {
    replay.nextRandom();
    ++draws;
  }
  return draws;
}

TEST(MainLoop, GrainsAreChosenAgainBeforePassAfterRecolourAfter) {
  EXPECT_EQ(drawsAfterPasses(250), 500);
  EXPECT_EQ(drawsAfterPasses(251), 503);
  EXPECT_EQ(drawsAfterPasses(500), 1001);
  EXPECT_EQ(drawsAfterPasses(501), 1004);
}

struct ColourCycleCase {
  const char* mode;
  int firstColour, lastColour;
};

void PrintTo(const ColourCycleCase& c, std::ostream* os) {
  *os << "mode" << c.mode;
}

class ColourCycle : public ::testing::TestWithParam<ColourCycleCase> {};

// A picture just before its restart holds dots of every colour of its cycle and no other.
TEST_P(ColourCycle, PicturesUseTheColoursOfTheirCycle) {
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile(GetParam().mode, " 20", " 2"));
  const std::string file = (dir / "picture.png").string();
  const RunResult result = runSim(dir.path(), {"--shot", "90=" + file, "--until", "90.1"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const PalettePicture picture = loadShot(file);
  std::set<int> colours(picture.indices.begin(), picture.indices.end());
  colours.erase(0);
  std::set<int> expected;
  for (int colour = GetParam().firstColour; colour <= GetParam().lastColour; ++colour)
    expected.insert(colour);
  EXPECT_EQ(colours, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ColourCycle,
    ::testing::Values(ColourCycleCase{" 12", 1, 14}, ColourCycleCase{" 13", 1, 102},
                      ColourCycleCase{" 10", 1, 1}, ColourCycleCase{" 11", 1, 1}),
    [](const auto& info) { return "Mode" + std::string(info.param.mode + 1); });

}  // namespace
}  // namespace pluvaro::testing
