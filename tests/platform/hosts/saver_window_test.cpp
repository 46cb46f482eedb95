// pluvaro-saver in windows that the test makes on a virtual X display, handed over as the
// screen-saver systems do: through XSCREENSAVER_WINDOW and through --window-id.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>

#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/host_window.hpp"
#include "support/peak_memory.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

// Mode 7 with twenty fields of grain up to 10: the picture covers its area within seconds.
const std::string busyConfig = quietConfigFile(" 7", " 20", " 10");

class SaverWindowTest : public ::testing::Test {
 protected:
  SaverWindowTest() : SaverWindowTest(1024, 768) {}
  // On a screen of `width` x `height`.
  SaverWindowTest(int width, int height) : display(width, height) {}

  // Starts pluvaro-saver with `arguments`, XSCREENSAVER_WINDOW set to `variable` (unless empty)
  // and its settings home in a directory of its own holding `config` (unless empty), from the
  // start of the pictures (--begin first) rather than from one at random.
  std::unique_ptr<ChildProcess> startSaver(const std::vector<std::string>& arguments,
                                           const std::string& variable, const std::string& config,
                                           const std::string& name) {
    std::filesystem::create_directories(scratch / name / "pluvaro");
    if (!config.empty()) writeFileBytes(scratch / name / "pluvaro" / "pluvaro.cfg", config);
    ChildOptions options;
    options.setEnvironment = {display.environment(), leakCheckOfOwnCode(),
                              "XDG_CONFIG_HOME=" + (scratch / name).string()};
    if (variable.empty()) {
      options.unsetEnvironment = {"XSCREENSAVER_WINDOW"};
    } else {
      options.setEnvironment.push_back("XSCREENSAVER_WINDOW=" + variable);
    }
    options.standardError = scratch / (name + ".err");
    std::vector<std::string> command{PLUVARO_SAVER_PATH, "--begin", "first"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return std::make_unique<ChildProcess>(command, options);
  }

  std::string errors(const std::string& name) { return readFileBytes(scratch / (name + ".err")); }

  // Waits for a picture that lies within `area` and spans at least nine tenths of it both ways.
  bool pictureFills(const Box& area, Box& seen) {
    return eventually([&] {
      const std::optional<Screenshot> shot = display.screenshot();
      if (!shot) return false;
      seen = Box{shot->width, shot->height, -1, -1};
      for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
          if (shot->at(x, y) == Colour{}) continue;
          seen.left = std::min(seen.left, x), seen.right = std::max(seen.right, x);
          seen.top = std::min(seen.top, y), seen.bottom = std::max(seen.bottom, y);
        }
      }
      // Nothing lit outside the area, so the picture is not still at an old place.
      if (nonBlackBox(*shot) != seen) return false;
      return seen.right >= seen.left && seen.width() * 10 >= area.width() * 9 &&
             seen.height() * 10 >= area.height() * 9;
    });
  }

  XvfbDisplay display;
  TempDir scratch;
};

std::string hex(unsigned long id) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%lX", id);
  return text;
}

TEST_F(SaverWindowTest, DrawsIntoTheVariablesWindowFollowsItsSizeAndEndsOnSigterm) {
  HostWindow host(display.name(), 100, 100, 400, 300);
  const auto saver = startSaver({"-root"}, hex(host.id()), busyConfig, "a");
  Box seen;
  ASSERT_TRUE(pictureFills(Box{100, 100, 499, 399}, seen)) << seen << errors("a");
  EXPECT_EQ(host.allEventMasks() & HostWindow::inputMasks(), 0);

  // Wider: the picture keeps 4:3 at the full height, centred between black bars.
  host.resize(600, 300);
  ASSERT_TRUE(pictureFills(Box{200, 100, 599, 399}, seen)) << seen << errors("a");
  EXPECT_EQ(host.allEventMasks() & HostWindow::inputMasks(), 0);

  // xsecurelock's request to reset does not end it.
  saver->sendSignal(SIGUSR1);
  EXPECT_FALSE(saver->waitFor(std::chrono::milliseconds(500)));
  saver->sendSignal(SIGTERM);
  EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 0);
  EXPECT_EQ(errors("a"), "");
}

// On the whole screen, by hand: the picture covers the root window, and after SIGTERM the root
// shows its own background again (black on this display), not the last picture.
TEST_F(SaverWindowTest, OnTheWholeScreenSigtermGivesTheBackgroundBack) {
  const auto saver = startSaver({"--root"}, "", busyConfig, "root");
  std::optional<Screenshot> shot;
  ASSERT_TRUE(eventually([&] {
    shot = display.screenshot();
    return shot && nonBlackBox(*shot).width() > shot->width / 2;
  })) << errors("root");
  saver->sendSignal(SIGTERM);
  EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 0) << errors("root");
  EXPECT_TRUE(eventually([&] {
    shot = display.screenshot();
    return shot && nonBlackBox(*shot).width() <= 0;
  })) << nonBlackBox(*shot);
}

TEST_F(SaverWindowTest, TwoCopiesDrawIntoTheirWindowsAndOneEndsWhenItsWindowIsDestroyed) {
  HostWindow left(display.name(), 0, 0, 320, 240);
  HostWindow right(display.name(), 400, 0, 320, 240);
  // The option's window comes before the variable's; the id in decimal.
  const auto first =
      startSaver({"--window-id", std::to_string(left.id())}, hex(right.id()), busyConfig, "first");
  const auto second = startSaver({}, hex(right.id()), "", "second");
  // Each draws in its own window, and nothing lands between or beside them.
  const auto litIn = [](const Screenshot& shot, int left, int right, int bottom) {
    for (int y = 0; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (shot.at(x, y) != Colour{}) return true;
      }
    }
    return false;
  };
  Box seen;
  ASSERT_TRUE(eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    if (!shot) return false;
    seen = nonBlackBox(*shot);
    return litIn(*shot, 0, 319, 239) && litIn(*shot, 400, 719, 239) &&
           !litIn(*shot, 320, 399, 239) && seen.right <= 719 && seen.bottom <= 239;
  })) << seen
      << errors("first") << errors("second");
  // A missing pluvaro.cfg is made in the settings home with the defaults.
  EXPECT_EQ(readFileBytes(scratch / "second" / "pluvaro" / "pluvaro.cfg"), defaultConfigFile());

  left.destroy();
  EXPECT_EQ(first->waitFor(std::chrono::seconds(20)), 0);
  const std::string firstErrors = errors("first");
  EXPECT_LE(std::count(firstErrors.begin(), firstErrors.end(), '\n'), 1) << firstErrors;
  EXPECT_TRUE(second->running());
  second->sendSignal(SIGINT);
  EXPECT_EQ(second->waitFor(std::chrono::seconds(20)), 0);
  EXPECT_EQ(errors("second"), "");
}

TEST_F(SaverWindowTest, LeavesTheTitleScreenByItselfOnceItsPreviewStandsStill) {
  HostWindow host(display.name(), 0, 0, 640, 480);
  // Mode 13's colours beyond the sixteen of the title screen show that the pictures run.
  const auto saver = startSaver({"--window-id", hex(host.id())}, "",
                                configFile(" 13", " 1", " 2", " 0", "N", " 1", "J"), "intro");
  std::optional<Screenshot> shot;
  ASSERT_TRUE(eventually([&] {
    shot = display.screenshot();
    return shot && nonBlackBox(*shot).right >= 0;
  })) << errors("intro");
  EXPECT_TRUE(std::all_of(shot->pixels.begin(), shot->pixels.end(), isStandardColour));
  EXPECT_TRUE(eventually([&] {
    shot = display.screenshot();
    return shot && !std::all_of(shot->pixels.begin(), shot->pixels.end(), isStandardColour);
  })) << errors("intro");
  saver->sendSignal(SIGTERM);
  EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 0);
}

// The largest window X allows, 32767 pixels square, seen through the screen in its middle: the
// picture is drawn there, in tiles of a bounded image (a whole one would take 3 GB).
TEST_F(SaverWindowTest, AHugeWindowGetsItsPictureFromABoundedImage) {
  HostWindow host(display.name(), -16000, -16000, 32767, 32767);
  const auto saver = startSaver({"--window-id", hex(host.id())}, "", busyConfig, "huge");
  Box seen;
  ASSERT_TRUE(pictureFills(Box{0, 0, 1023, 767}, seen)) << seen << errors("huge");
  if (peakMemoryIsTheProgram) {
    EXPECT_LT(saver->peakMemoryKiB(), 100 * 1024);
  }
  saver->sendSignal(SIGTERM);
  EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 0);
  EXPECT_EQ(errors("huge"), "");
}

// Windows handed over that are far smaller than the picture, down to a single pixel: the
// picture is reduced into each (the single pixel shows its top left corner, which may stay
// black), nothing lands outside them, and the savers run until they are stopped.
TEST_F(SaverWindowTest, ReducesThePictureIntoTinyWindows) {
  HostWindow one(display.name(), 10, 20, 1, 1);
  HostWindow small(display.name(), 100, 100, 4, 3);
  const auto intoOne = startSaver({"--window-id", hex(one.id())}, "", busyConfig, "one");
  const auto intoSmall = startSaver({"--window-id", hex(small.id())}, "", busyConfig, "small");
  const auto inSmall = [](int x, int y) { return x >= 100 && x < 104 && y >= 100 && y < 103; };
  bool litInSmall = false, litOutside = false;
  EXPECT_TRUE(eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    if (!shot) return false;
    litInSmall = litOutside = false;
    for (int y = 0; y < shot->height; ++y) {
      for (int x = 0; x < shot->width; ++x) {
        if (shot->at(x, y) == Colour{}) continue;
        if (inSmall(x, y)) {
          litInSmall = true;
        } else if (x != 10 || y != 20) {
          litOutside = true;
        }
      }
    }
    return litInSmall && !litOutside;
  })) << litInSmall
      << litOutside << errors("one") << errors("small");
  for (const auto* saver : {&intoOne, &intoSmall}) {
    EXPECT_TRUE((*saver)->running());
    (*saver)->sendSignal(SIGTERM);
    EXPECT_EQ((*saver)->waitFor(std::chrono::seconds(20)), 0);
  }
  EXPECT_EQ(errors("one"), "");
  EXPECT_EQ(errors("small"), "");
}

class SaverSmallScreenTest : public SaverWindowTest {
 protected:
  SaverSmallScreenTest() : SaverWindowTest(480, 320) {}
};

// On the whole of a screen smaller than the picture: reduced to its 4:3 area, centred.
TEST_F(SaverSmallScreenTest, ReducesThePictureToTheWholeScreen) {
  const auto saver = startSaver({"--root"}, "", busyConfig, "small");
  Box seen;
  ASSERT_TRUE(pictureFills(Box{27, 0, 27 + 425, 319}, seen)) << seen << errors("small");
  saver->sendSignal(SIGTERM);
  EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 0);
  EXPECT_EQ(errors("small"), "");
}

}  // namespace
}  // namespace pluvaro::testing
