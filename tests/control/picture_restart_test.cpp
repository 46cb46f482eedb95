// The running generator end to end on the simulated PC: periodic restarts with their hold and
// pause, keys during a restart, the event in the middle of a step, leaving, and many restarts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/config_bytes.hpp"
#include "support/peak_memory.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

class PictureRestart : public ::testing::Test {
 protected:
  void useConfig(const std::string& bytes) { writeFileBytes(dir / "pluvaro.cfg", bytes); }
  std::string shot(const std::string& name) const { return (dir / name).string(); }
  RunResult run(const std::vector<std::string>& args) { return runSim(dir.path(), args); }

  TempDir dir;
};

// Mode 12, one field, grain 2: the event falls due 4550 ticks (249.91 s) after the first arming.
TEST_F(PictureRestart, HoldsTheFinishedPictureThenPausesOnACleanScreen) {
  useConfig(quietConfigFile());
  const RunResult result =
      run({"--shot", "249.5=" + shot("drawing.png"), "--shot", "250.5=" + shot("hold1.png"),
           "--shot", "254.5=" + shot("hold2.png"), "--shot", "255.5=" + shot("paused.png"),
           "--shot", "258=" + shot("again.png"), "--until", "258.1"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;

  const PalettePicture drawing = loadShot(shot("drawing.png"));
  const PalettePicture hold1 = loadShot(shot("hold1.png"));
  const PalettePicture hold2 = loadShot(shot("hold2.png"));
  EXPECT_GT(litPixels(drawing), 1000u);
  EXPECT_GE(litPixels(hold1), litPixels(drawing));
  EXPECT_EQ(hold1.indices, hold2.indices) << "nothing is drawn during the hold";
  EXPECT_EQ(litPixels(loadShot(shot("paused.png"))), 0u);
  EXPECT_GT(litPixels(loadShot(shot("again.png"))), 0u);
}

// The same picture: the hold ends at the first clock tick 5 s after the event (249.91 s), about
// 254.87 s, and the empty screen at the first tick a second after that, about 255.93 s.
TEST_F(PictureRestart, TheClearedScreenStaysEmptyForOneSecond) {
  useConfig(quietConfigFile());
  const RunResult result =
      run({"--shot", "254.8=" + shot("held.png"), "--shot", "254.95=" + shot("cleared.png"),
           "--shot", "255.9=" + shot("stillEmpty.png"), "--shot", "256=" + shot("drawing.png"),
           "--until", "256.1"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_GT(litPixels(loadShot(shot("held.png"))), 1000u);
  EXPECT_EQ(litPixels(loadShot(shot("cleared.png"))), 0u);
  EXPECT_EQ(litPixels(loadShot(shot("stillEmpty.png"))), 0u) << "the empty screen ended early";
  EXPECT_GT(litPixels(loadShot(shot("drawing.png"))), 0u) << "the empty screen lasted too long";
}

// A wait ends at the tick whose reading is its end, not a tick later. In the same picture the
// event is delivered at 249.892 s, in the tick that reads 12:04:09.89, and the tick that begins at
// 254.890 s reads 12:04:14.89, exactly 5 s on: the screen is cleared there (the clock is read
// every millisecond), 55 ms before the next tick. The pause then ends at the first tick reading
// at least 12:04:15.89, at 255.934 s.
TEST_F(PictureRestart, AWaitEndsAtTheTickThatReadsItsEnd) {
  useConfig(quietConfigFile());
  const RunResult result =
      run({"--shot", "254.886=" + shot("held.png"), "--shot", "254.894=" + shot("cleared.png"),
           "--shot", "255.930=" + shot("stillEmpty.png"), "--shot",
           "255.938=" + shot("drawing.png"), "--until", "255.94"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_GT(litPixels(loadShot(shot("held.png"))), 1000u);
  EXPECT_EQ(litPixels(loadShot(shot("cleared.png"))), 0u) << "the hold lasted a tick too long";
  EXPECT_EQ(litPixels(loadShot(shot("stillEmpty.png"))), 0u);
  EXPECT_GT(litPixels(loadShot(shot("drawing.png"))), 0u);
}

// A hold that begins less than 5 s before midnight never sees its end on the clock of seconds
// since midnight: the first picture, finished at about 23:59:57, stays until the next restart
// falls due (499.82 s into the run), whose hold then lasts its 5 s.
TEST_F(PictureRestart, AHoldThatBeginsJustBeforeMidnightLastsUntilTheNextRestart) {
  useConfig(quietConfigFile());
  const RunResult result =
      run({"--start", "23:55:47", "--shot", "250.5=" + shot("held.png"), "--shot",
           "255.5=" + shot("pastItsFiveSeconds.png"), "--shot", "499=" + shot("beforeNext.png"),
           "--shot", "504.5=" + shot("nextHold.png"), "--shot", "505.5=" + shot("cleared.png"),
           "--shot", "507=" + shot("drawing.png"), "--until", "507.1"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const PalettePicture held = loadShot(shot("held.png"));
  EXPECT_GT(litPixels(held), 1000u);
  for (const char* later : {"pastItsFiveSeconds.png", "beforeNext.png", "nextHold.png"}) {
    EXPECT_EQ(loadShot(shot(later)).indices, held.indices) << later;
  }
  EXPECT_EQ(litPixels(loadShot(shot("cleared.png"))), 0u);
  EXPECT_GT(litPixels(loadShot(shot("drawing.png"))), 0u);
}

// Whether a row near the top is the frame's outline: a run of colour 1 across the middle of the
// screen, which the dots of the many colours never form.
bool showsFrame(const PalettePicture& picture) {
  for (int y = 0; y < picture.height / 4; ++y) {
    bool outline = true;
    for (int x = picture.width / 8; x < picture.width * 7 / 8 && outline; ++x) {
      outline = picture.pixel(x, y) == 1;
    }
    if (outline) return true;
  }
  return false;
}

// Mode 7, twenty fields, grain 10: pictures of 16 s (291 ticks), each held 5 s and followed by a
// second of empty screen. With the border on, every other picture is framed; the frame goes with
// the cleared screen, so every empty second is empty.
TEST_F(PictureRestart, FramedAndUnframedPicturesAlternateAndTheFrameGoesWithTheClearing) {
  useConfig(configFile(" 7", " 20", " 10", " 0", "J", " 1", "N"));
  std::vector<std::string> args = {"--cost-us", "5000", "--until", "76.1"};
  constexpr int pictures = 5;
  for (int k = 0; k < pictures; ++k) {
    args.insert(args.end(), {"--shot", std::to_string(16 * k + 12) + "=" +
                                           shot("picture" + std::to_string(k) + ".png")});
    if (k > 0) {
      args.insert(args.end(), {"--shot", std::to_string(16 * k + 5) +
                                             ".5=" + shot("empty" + std::to_string(k) + ".png")});
    }
  }
  const RunResult result = run(args);
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  for (int k = 0; k < pictures; ++k) {
    const PalettePicture picture = loadShot(shot("picture" + std::to_string(k) + ".png"));
    EXPECT_GT(litPixels(picture), 1000u) << k;
    EXPECT_EQ(showsFrame(picture), k % 2 == 0) << "picture " << k;
    if (k > 0) {
      EXPECT_EQ(litPixels(loadShot(shot("empty" + std::to_string(k) + ".png"))), 0u)
          << "the empty second before picture " << k;
    }
  }
}

TEST_F(PictureRestart, KeysTypedDuringTheHoldAreDiscarded) {
  useConfig(quietConfigFile());
  const RunResult result = run({"--key", "251=Esc", "--key", "253=F1", "--key", "255.5=Esc",
                                "--shot", "end=" + shot("end.png"), "--until", "270"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const PalettePicture end = loadShot(shot("end.png"));
  EXPECT_EQ(end.width, 640);
  EXPECT_EQ(end.height, 480) << "still drawing in mode 12 when the run stopped";
}

// Twenty fields with a half-second pause each: a step takes ten seconds, so the event of the
// 200-second picture falls in the middle of one. The dots of the fields moved before it stay.
TEST_F(PictureRestart, AnEventInTheMiddleOfAStepKeepsWhatItDrew) {
  useConfig(configFile(" 12", " 20", " 2", " 50", "N", " 1", "N"));
  const RunResult result =
      run({"--shot", "198=" + shot("before.png"), "--shot", "201=" + shot("hold1.png"), "--shot",
           "204=" + shot("hold2.png"), "--until", "204.1"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const PalettePicture before = loadShot(shot("before.png"));
  const PalettePicture hold1 = loadShot(shot("hold1.png"));
  EXPECT_NE(before.indices, hold1.indices) << "the part of the step before the event was drawn";
  EXPECT_EQ(hold1.indices, loadShot(shot("hold2.png")).indices);
}

struct LeavingCase {
  const char* mode;
  int columns;
};

void PrintTo(const LeavingCase& c, std::ostream* os) {
  *os << "mode" << c.mode;
}

class Leaving : public PictureRestart, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(Leaving, EscLeavesToAClearedTextScreen) {
  useConfig(quietConfigFile(GetParam().mode));
  const RunResult result = run({"--key", "3=Esc", "--shot", "end=" + shot("end.png")});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(result.out.empty());
  const PalettePicture end = loadShot(shot("end.png"));
  EXPECT_TRUE(isTextScreen(end, GetParam().columns)) << end.width << "x" << end.height;
  EXPECT_EQ(litPixels(end), 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, Leaving,
                         ::testing::Values(LeavingCase{" 7", 40}, LeavingCase{" 8", 80},
                                           LeavingCase{" 9", 80}, LeavingCase{" 10", 80},
                                           LeavingCase{" 11", 80}, LeavingCase{" 12", 80},
                                           LeavingCase{" 13", 40}),
                         [](const auto& info) {
                           return "Mode" + std::string(info.param.mode + 1);
                         });

// Mode 7, twenty fields, grain 10: 16-second pictures. Ten thousand of them must cost no more
// memory than ten.
TEST_F(PictureRestart, TenThousandRestartsLeaveMemoryFlat) {
  useConfig(quietConfigFile(" 7", " 20", " 10"));
  const auto runFor = [&](long restarts) {
    const RunResult result = run({"--cost-us", "50000", "--until", std::to_string(restarts * 16),
                                  "--shot", "end=" + shot("end.png")});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(loadShot(shot("end.png")).width, 320);
    return result.peakMemoryKiB;
  };
  const long few = runFor(10);
  const long many = runFor(10'000);
  // Under the sanitizers the run is still made (and checked for leaks), but its peak memory is the
  // sanitizer allocator's.
  if (peakMemoryIsTheProgram) {
    EXPECT_LE(many, few + peakGrowthKiB)
        << "peak memory grew from " << few << " KiB to " << many << " KiB";
  }
}

}  // namespace
}  // namespace pluvaro::testing
