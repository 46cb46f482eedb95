// The SDL host in a real window on a virtual X display: the picture at 4:3, keys from the X
// keyboard, and the ways the window's run ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>

#include "child_process.hpp"
#include "support/sim_run.hpp"
#include "xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

constexpr Colour blue{0, 0, 170}, red{170, 0, 0}, green{0, 170, 0}, yellow{255, 255, 85};

class SdlWindowTest : public ::testing::Test {
 protected:
  // Starts the probe with the test pattern in `mode` and waits for its window.
  void startProbe(int mode) {
    ChildOptions options;
    options.setEnvironment = {display.environment(), withoutLeakCheck()};
    options.unsetEnvironment = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    options.standardOutput = scratch / "out";
    options.standardError = scratch / "err";
    probe = std::make_unique<ChildProcess>(
        std::vector<std::string>{PLUVARO_SDL_PROBE_PATH, std::to_string(mode)}, options);
    const std::optional<std::string> found = display.findWindow("Pluvaro");
    ASSERT_TRUE(found) << readFileBytes(scratch / "err");
    window = *found;
  }

  std::string output() { return readFileBytes(scratch / "out"); }

  // Waits for a screenshot whose picture (the non-black area) has the given size.
  std::optional<Screenshot> pictureOfSize(int width, int height, Box& box) {
    std::optional<Screenshot> shot;
    eventually([&] {
      shot = display.screenshot();
      if (!shot) return false;
      box = nonBlackBox(*shot);
      return box.width() == width && box.height() == height;
    });
    return shot;
  }

  // The quadrants of the test pattern, sampled at the middle of each.
  static void expectQuadrants(const Screenshot& shot, const Box& box) {
    const int quarterX = box.width() / 4, quarterY = box.height() / 4;
    EXPECT_EQ(shot.at(box.left + quarterX, box.top + quarterY), blue);
    EXPECT_EQ(shot.at(box.right - quarterX, box.top + quarterY), red);
    EXPECT_EQ(shot.at(box.left + quarterX, box.bottom - quarterY), green);
    EXPECT_EQ(shot.at(box.right - quarterX, box.bottom - quarterY), yellow);
  }

  XvfbDisplay display;
  TempDir scratch;
  std::unique_ptr<ChildProcess> probe;
  std::string window;
};

TEST_F(SdlWindowTest, ShowsModeTwelveAtFourByThreeAndEndsWhenTheWindowIsClosed) {
  startProbe(12);
  Box box;
  const std::optional<Screenshot> shot = pictureOfSize(640, 480, box);
  ASSERT_TRUE(shot);
  ASSERT_EQ(box.width(), 640);
  ASSERT_EQ(box.height(), 480);
  expectQuadrants(*shot, box);
  // The quadrants meet exactly at the middle: pixels stay square and crisp at 1:1.
  EXPECT_EQ(shot->at(box.left + 319, box.top + 239), blue);
  EXPECT_EQ(shot->at(box.left + 320, box.top + 239), red);
  EXPECT_EQ(shot->at(box.left + 319, box.top + 240), green);
  EXPECT_EQ(shot->at(box.left + 320, box.top + 240), yellow);

  display.run({PLUVARO_X11_CLOSE_PATH, window});
  EXPECT_EQ(probe->waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");
  EXPECT_NE(output().find("end 0\n"), std::string::npos);
}

TEST_F(SdlWindowTest, StretchesModeThirteenToFourByThreeBetweenBlackBars) {
  startProbe(13);
  // A wide window: the 320 x 200 picture fills its height at 4:3, centred.
  display.run({"xdotool", "windowsize", window, "800", "480"});
  Box box;
  const std::optional<Screenshot> shot = pictureOfSize(640, 480, box);
  ASSERT_TRUE(shot);
  ASSERT_EQ(box.width(), 640);
  ASSERT_EQ(box.height(), 480);
  expectQuadrants(*shot, box);
  const std::string geometry = display.run({"xdotool", "getwindowgeometry", window});
  const std::size_t at = geometry.find("Position: ");
  ASSERT_NE(at, std::string::npos) << geometry;
  const int windowLeft = std::atoi(geometry.c_str() + at + 10);
  EXPECT_EQ(box.left - windowLeft, 80);
}

TEST_F(SdlWindowTest, KeysArriveAsTheirKeyTexts) {
  startProbe(12);
  ASSERT_TRUE(eventually([&] { return output().find("ready") != std::string::npos; }));
  display.run({"xdotool", "windowfocus", "--sync", window});
  // Alt+Enter is the window's fullscreen toggle and does not reach the program.
  display.run({"xdotool", "key", "--delay", "50", "F1", "Escape", "alt+Return", "Up", "J", "ctrl+a",
               "BackSpace", "eacute"});
  const std::string expected = "key 0 59\nkey 27\nkey 0 72\nkey 74\nkey 1\nkey 8\nkey 130\n";
  EXPECT_TRUE(eventually([&] { return output().find(expected) != std::string::npos; })) << output();
}

TEST_F(SdlWindowTest, StopSignalEndsTheRunInOrder) {
  startProbe(12);
  ASSERT_TRUE(eventually([&] { return output().find("ready") != std::string::npos; }));
  probe->sendSignal(SIGTERM);
  EXPECT_EQ(probe->waitFor(std::chrono::seconds(20)), 0);
  EXPECT_NE(output().find("end 0\n"), std::string::npos);
}

}  // namespace
}  // namespace pluvaro::testing
