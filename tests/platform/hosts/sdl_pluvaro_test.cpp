// The pluvaro executable in a window on a virtual X display.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/shared/png/palette_png.hpp"
#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

// The default settings with the intro switched off (record 7 "N  "): mode 12, one field.
const std::string introOffFile = std::string(" 12\0 1 \0 2 \0 0 \0N  \0 1 \0N  ", 27);

// The number of lit pixels in the window; -1 when a lit pixel is not one of the 16 colours.
int litPixels(const Screenshot& shot, const Rectangle& window) {
  int lit = 0;
  for (int y = window.top; y < window.top + window.height; ++y) {
    for (int x = window.left; x < window.left + window.width; ++x) {
      const Colour colour = shot.at(x, y);
      if (colour == Colour{}) continue;
      if (!isStandardColour(colour)) return -1;
      ++lit;
    }
  }
  return lit;
}

TEST(SdlPluvaroTest, PictureGrowsInModeTwelveAndEscEndsTheProgram) {
  XvfbDisplay display;
  TempDir dir, scratch;
  writeFileBytes(dir / "pluvaro.cfg", introOffFile);
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  ChildProcess pluvaro({PLUVARO_PATH}, options);

  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");
  const std::optional<Rectangle> area = display.windowRectangle(*window);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->width * 3, area->height * 4);

  int first = 0;
  ASSERT_TRUE(eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    first = shot ? litPixels(*shot, *area) : 0;
    return first > 0;
  }));
  int later = 0;
  EXPECT_TRUE(eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    later = shot ? litPixels(*shot, *area) : 0;
    return later > first;
  })) << first
      << " lit pixels, then " << later;

  display.run({"xdotool", "windowfocus", "--sync", *window});
  display.run({"xdotool", "key", "Escape"});
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg"), introOffFile);
}

struct SmallWindowCase {
  const char* name;
  int screenWidth, screenHeight;
  int width, height;  // the window's size; 0 x 0: full screen (Alt+Enter) instead
  bool keepPicture;   // Ctrl+F5, whose note shows over the picture in full screen
  friend void PrintTo(const SmallWindowCase& c, std::ostream* out) { *out << c.name; }
};

class SdlPluvaroSmallWindowTest : public ::testing::TestWithParam<SmallWindowCase> {};

// A window or a screen smaller than mode 12's picture, with no window manager to keep the window
// at its minimum size: the growing picture is drawn there, reduced (with the note of a kept
// picture over it in full screen), and Esc ends the program.
TEST_P(SdlPluvaroSmallWindowTest, DrawsThePictureReducedAndEscEndsTheProgram) {
  const SmallWindowCase& c = GetParam();
  XvfbDisplay display(c.screenWidth, c.screenHeight);
  TempDir dir, scratch;
  writeFileBytes(dir / "pluvaro.cfg", introOffFile);
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  options.setEnvironment.push_back("HOME=" + (scratch / "home").string());
  options.unsetEnvironment.push_back("XDG_CONFIG_HOME");
  ChildProcess pluvaro({PLUVARO_PATH}, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");
  display.run({"xdotool", "windowfocus", "--sync", *window});
  if (c.width > 0) {
    display.run(
        {"xdotool", "windowsize", *window, std::to_string(c.width), std::to_string(c.height)});
  } else {
    display.run({"xdotool", "key", "alt+Return"});
  }
  std::optional<Rectangle> area;
  ASSERT_TRUE(eventually([&] {
    area = display.windowRectangle(*window);
    return area && (c.width > 0 ? area->width == c.width && area->height == c.height
                                : area->width == c.screenWidth && area->height == c.screenHeight);
  }));
  // The window's part on the screen.
  const int right = std::min(area->left + area->width, c.screenWidth);
  const int bottom = std::min(area->top + area->height, c.screenHeight);
  area->left = std::max(area->left, 0);
  area->top = std::max(area->top, 0);
  area->width = right - area->left;
  area->height = bottom - area->top;
  if (c.keepPicture) {
    display.run({"xdotool", "key", "ctrl+F5"});
    EXPECT_TRUE(eventually([&] { return std::filesystem::exists(scratch / "home" / "Pictures"); }));
  }
  if (std::min(area->width, area->height) < 10) {
    // A few pixels show a few of the picture's, which may stay black: three seconds of the
    // growing picture, painted into them frame by frame.
    std::this_thread::sleep_for(std::chrono::seconds(3));
  } else {
    // The picture grows: more pixels lit later than at first.
    int first = 0, lit = 0;
    EXPECT_TRUE(eventually([&] {
      const std::optional<Screenshot> shot = display.screenshot();
      first = shot ? litPixels(*shot, *area) : 0;
      return first > 0;
    })) << readFileBytes(scratch / "err");
    EXPECT_TRUE(eventually([&] {
      const std::optional<Screenshot> shot = display.screenshot();
      lit = shot ? litPixels(*shot, *area) : 0;
      return lit > first;
    })) << first
        << " lit pixels, then " << lit << "; " << readFileBytes(scratch / "err");
  }
  EXPECT_TRUE(pluvaro.running()) << readFileBytes(scratch / "err");
  display.run({"xdotool", "key", "Escape"});
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");
  EXPECT_EQ(readFileBytes(scratch / "err"), "");
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SdlPluvaroSmallWindowTest,
    ::testing::Values(SmallWindowCase{"Window600x450", 1024, 768, 600, 450, false},
                      SmallWindowCase{"Window320x200", 1024, 768, 320, 200, false},
                      SmallWindowCase{"Window1x1", 1024, 768, 1, 1, false},
                      SmallWindowCase{"FullScreen480x320", 480, 320, 0, 0, true},
                      // The note reaches past the screen's right edge.
                      SmallWindowCase{"FullScreen3x100", 3, 100, 0, 0, true}),
    [](const ::testing::TestParamInfo<SmallWindowCase>& info) { return info.param.name; });

// The lit pixels of a palette picture.
int litPixels(const PalettePicture& picture) {
  int lit = 0;
  for (const std::uint8_t index : picture.indices) lit += index != 0 ? 1 : 0;
  return lit;
}

// The window runs the program on a PC of the simulated PC's default speed: at the same moment
// its picture has the density of pluvaro-sim's. The speed keys change it.
TEST(SdlPluvaroTest, PictureHasTheSimulatedPcsDensityAndGrowsFasterWhenSpedUp) {
  TempDir simDir, dir, scratch;
  writeFileBytes(simDir / "pluvaro.cfg", introOffFile);
  const RunResult sim =
      runSim(simDir.path(), {"--shot", "20=" + (simDir / "20.png").string(), "--until", "20"});
  ASSERT_EQ(sim.exitStatus, 0) << sim.err;
  const Result<PalettePicture> simPicture = readPalettePng(simDir / "20.png");
  ASSERT_TRUE(simPicture.ok()) << simPicture.error();
  const int simLit = litPixels(*simPicture);

  XvfbDisplay display;
  writeFileBytes(dir / "pluvaro.cfg", introOffFile);
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  const auto started = std::chrono::steady_clock::now();
  ChildProcess pluvaro({PLUVARO_PATH}, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");
  const std::optional<Rectangle> area = display.windowRectangle(*window);
  ASSERT_TRUE(area);
  const auto litAfter = [&](std::chrono::milliseconds since) {
    std::this_thread::sleep_until(started + since);
    const std::optional<Screenshot> shot = display.screenshot();
    return shot ? litPixels(*shot, *area) : 0;
  };
  const int lit = litAfter(std::chrono::seconds(20));
  EXPECT_GE(lit * 2, simLit) << lit << " lit pixels in the window, " << simLit << " in the sim's";
  EXPECT_LE(lit * 2, simLit * 3) << lit << " lit pixels in the window, " << simLit
                                 << " in the sim's";

  // Three seconds at the default speed, then three at 16 times it.
  const int atDefault = litAfter(std::chrono::seconds(23)) - lit;
  display.run({"xdotool", "windowfocus", "--sync", *window});
  display.run({"xdotool", "key", "--delay", "20", "ctrl+F12", "ctrl+F12", "ctrl+F12", "ctrl+F12"});
  EXPECT_TRUE(eventually([&] {
    return display.windowTitle(*window).rfind("Pluvaro — 16 pass/ms", 0) == 0;
  })) << display.windowTitle(*window);
  const int before = litAfter(std::chrono::seconds(24));
  const int atSixteen = litAfter(std::chrono::seconds(27)) - before;
  EXPECT_GT(atSixteen, atDefault * 4)
      << atDefault << " pixels lit in 3 s at 1 pass/ms, " << atSixteen << " at 16";

  display.run({"xdotool", "key", "Escape"});
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");
}

// An empty pluvaro.cfg reads as screen mode 0 with no fields: the program draws nothing, and
// the window says why in its title and, at the end, on standard error. The file stays empty.
TEST(SdlPluvaroTest, AnEmptySettingsFileIsToldOf) {
  XvfbDisplay display;
  TempDir dir, scratch;
  writeFileBytes(dir / "pluvaro.cfg", "");
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  ChildProcess pluvaro({PLUVARO_PATH}, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");
  EXPECT_TRUE(eventually([&] {
    return display.windowTitle(*window) ==
           "Pluvaro \xE2\x80\x94 pluvaro.cfg holds screen mode 0, pixel fields 0, grain 0 and "
           "border colour 0, which the settings form does not take: F1 sets them";
  })) << display.windowTitle(*window);
  display.run({"xdotool", "windowfocus", "--sync", *window});
  EXPECT_EQ(escUntilEnded([&] { display.run({"xdotool", "key", "Escape"}); }, pluvaro), 0);
  EXPECT_TRUE(readFileBytes(scratch / "err")
                  .starts_with("pluvaro: pluvaro.cfg in " + dir.path().string() +
                               " holds screen mode 0, pixel fields 0, grain 0 and border colour 0, "
                               "outside what the settings form takes"))
      << readFileBytes(scratch / "err");
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg"), "");
}

// A read-only pluvaro.cfg: the settings form's Esc saves nothing, which the program keeps to
// itself; the window says so in its title and, at the end, on standard error. Run without root's
// power over file permissions, which a user does not have.
TEST(SdlPluvaroTest, SettingsThatWereNotSavedAreToldOf) {
  XvfbDisplay display;
  TempDir dir, scratch;
  writeFileBytes(dir / "pluvaro.cfg", introOffFile);
  std::filesystem::permissions(dir / "pluvaro.cfg", std::filesystem::perms(0444));
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  const std::vector<std::string> command =
      geteuid() == 0
          ? std::vector<std::string>{"/usr/bin/setpriv", "--inh-caps=-all",
                                     "--bounding-set=-dac_override,-fowner", PLUVARO_PATH}
          : std::vector<std::string>{PLUVARO_PATH};
  ChildProcess pluvaro(command, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");
  display.run({"xdotool", "windowfocus", "--sync", *window});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the picture's pause
  for (const char* key : {"F1", "1", "3", "Return", "Escape"}) {
    display.run({"xdotool", "key", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_TRUE(eventually([&] {
    return display.windowTitle(*window) ==
           "Pluvaro \xE2\x80\x94 settings not saved: pluvaro.cfg is read-only";
  })) << display.windowTitle(*window);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the restart's pause
  display.run({"xdotool", "key", "Escape"});
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(20)), 0);
  EXPECT_NE(readFileBytes(scratch / "err")
                .find("pluvaro: the settings were not saved (pluvaro.cfg in " +
                      dir.path().string() + ": cannot write record 1: the file is read-only)"),
            std::string::npos)
      << readFileBytes(scratch / "err");
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg"), introOffFile);
}

}  // namespace
}  // namespace pluvaro::testing
