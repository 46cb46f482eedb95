// The SDL host in a real window on a virtual X display: the picture at 4:3, keys from the X
// keyboard, and the ways the window's run ends.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/shared/png/palette_png.hpp"
#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

constexpr Colour blue{0, 0, 170}, red{170, 0, 0}, green{0, 170, 0}, yellow{255, 255, 85};

class SdlWindowTest : public ::testing::Test {
 protected:
  SdlWindowTest() : SdlWindowTest(1024, 768) {}
  // On a screen of `width` x `height`.
  SdlWindowTest(int width, int height) : display(width, height), screen{0, 0, width, height} {}

  // Starts the probe with the test pattern in `mode` and waits for its window.
  // `renderer` names SDL's renderer (SDL_RENDER_DRIVER); empty: the host chooses. The probe's
  // window stays empty for `firstFrameAfterMillis`.
  // `secondMode` (when not negative) is the mode that the key M changes to.
  void startProbe(int mode, const std::string& renderer = "", int firstFrameAfterMillis = 0,
                  int secondMode = -1) {
    ChildOptions options = display.windowChildOptions(scratch / "err");
    if (!renderer.empty()) options.setEnvironment.push_back("SDL_RENDER_DRIVER=" + renderer);
    options.standardOutput = scratch / "out";
    // Pictures kept with Ctrl+F5 go to the pictures folder that this home's XDG user folders
    // name, which is created for them.
    std::filesystem::create_directories(scratch / "home" / ".config");
    writeFileBytes(scratch / "home" / ".config" / "user-dirs.dirs",
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    options.setEnvironment.push_back("HOME=" + (scratch / "home").string());
    options.unsetEnvironment.push_back("XDG_CONFIG_HOME");
    options.workingDirectory = scratch.path();
    probe = std::make_unique<ChildProcess>(
        std::vector<std::string>{PLUVARO_SDL_PROBE_PATH, std::to_string(mode),
                                 std::to_string(firstFrameAfterMillis), std::to_string(secondMode)},
        options);
    const std::optional<std::string> found = display.findWindow("Pluvaro");
    ASSERT_TRUE(found) << readFileBytes(scratch / "err");
    window = *found;
  }

  std::string output() { return readFileBytes(scratch / "out"); }

  // Where the window is on the screen, as xdotool reports it.
  Box windowBox() {
    const std::string geometry = display.run({"xdotool", "getwindowgeometry", window});
    Box box;
    int width = 0, height = 0;
    const std::size_t position = geometry.find("Position: "), size = geometry.find("Geometry: ");
    if (position == std::string::npos || size == std::string::npos ||
        std::sscanf(geometry.c_str() + position, "Position: %d,%d", &box.left, &box.top) != 2 ||
        std::sscanf(geometry.c_str() + size, "Geometry: %dx%d", &width, &height) != 2) {
      return Box{};
    }
    box.right = box.left + width - 1;
    box.bottom = box.top + height - 1;
    return box;
  }

  // Waits for a screenshot whose picture (the non-black area) is `expected`; `box` is the last
  // picture seen.
  std::optional<Screenshot> pictureAt(const Box& expected, Box& box) {
    std::optional<Screenshot> shot;
    eventually([&] {
      shot = display.screenshot();
      if (!shot) return false;
      box = nonBlackBox(*shot);
      return box == expected;
    });
    return shot;
  }

  // Resizes the window, as a user could without a window manager, and waits until it has the
  // size.
  void resizeWindow(int width, int height) {
    display.run({"xdotool", "windowsize", window, std::to_string(width), std::to_string(height)});
    Box resized;
    ASSERT_TRUE(eventually([&] {
      resized = windowBox();
      return resized.width() == width && resized.height() == height;
    })) << resized;
  }

  // The smallest size the window asks to be given (WM_NORMAL_HINTS), as "W by H".
  std::string minimumSize() {
    std::string hints = display.run({"xprop", "-id", window, "WM_NORMAL_HINTS"});
    const std::string label = "program specified minimum size: ";
    const std::size_t at = hints.find(label);
    if (at == std::string::npos) return hints;
    return hints.substr(at + label.size(), hints.find('\n', at) - at - label.size());
  }

  // The 4:3 picture centred in `area` (clipped to the screen).
  Box fourByThreeIn(const Box& area) const {
    int width = area.width(), height = area.height();
    if (width * 3 <= height * 4) {
      height = std::max(width * 3 / 4, 1);
    } else {
      width = std::max(height * 4 / 3, 1);
    }
    const int left = area.left + (area.width() - width) / 2;
    const int top = area.top + (area.height() - height) / 2;
    Box box{left, top, left + width - 1, top + height - 1};
    box.left = std::max(box.left, 0);
    box.top = std::max(box.top, 0);
    box.right = std::min(box.right, screen.width - 1);
    box.bottom = std::min(box.bottom, screen.height - 1);
    return box;
  }

  // Without a graphics processor: the picture of `width` x `height` enlarged by the whole
  // factors that fit the 4:3 picture in `area`, centred in it.
  Box wholeFactorsIn(const Box& area, int width, int height) {
    const Box fitted = fourByThreeIn(area);
    const int scaledWidth = width * std::max(fitted.width() / width, 1);
    const int scaledHeight = height * std::max(fitted.height() / height, 1);
    const int left = fitted.left + (fitted.width() - scaledWidth) / 2;
    const int top = fitted.top + (fitted.height() - scaledHeight) / 2;
    return Box{left, top, left + scaledWidth - 1, top + scaledHeight - 1};
  }

  // Whether every pixel of `box` shows the test pattern of a picture `width` x `height` reduced
  // to it, each pixel the picture's pixel nearest its left and top edges; the first that does
  // not is told in `wrong`.
  static bool showsReducedPattern(const Screenshot& shot, const Box& box, int width, int height,
                                  std::string& wrong) {
    for (int y = 0; y < box.height(); ++y) {
      const bool upper = static_cast<long>(y) * height / box.height() < height / 2;
      for (int x = 0; x < box.width(); ++x) {
        const bool left = static_cast<long>(x) * width / box.width() < width / 2;
        const Colour expected = upper ? (left ? blue : red) : (left ? green : yellow);
        if (shot.at(box.left + x, box.top + y) != expected) {
          wrong = std::to_string(x) + "," + std::to_string(y) + " in " +
                  std::to_string(box.width()) + " x " + std::to_string(box.height());
          return false;
        }
      }
    }
    return true;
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
  Rectangle screen;
  TempDir scratch;
  std::unique_ptr<ChildProcess> probe;
  std::string window;
};

TEST_F(SdlWindowTest, ShowsModeTwelveAtFourByThreeAndEndsWhenTheWindowIsClosed) {
  startProbe(12);
  // The window opens at 640 x 480, and the picture fills it.
  const Box inWindow = windowBox();
  ASSERT_EQ(inWindow.width(), 640);
  ASSERT_EQ(inWindow.height(), 480);
  Box box;
  const std::optional<Screenshot> shot = pictureAt(inWindow, box);
  ASSERT_TRUE(shot);
  ASSERT_EQ(box, inWindow);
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

class SdlWindowRendererTest : public SdlWindowTest,
                              public ::testing::WithParamInterface<std::string> {};

// On the window's framebuffer, which the host chooses here, and on OpenGL in Mesa's software
// rasteriser, which holds its buffer at the window's old size for the first frame after the
// window was resized before its first frame.
TEST_P(SdlWindowRendererTest, StretchesModeThirteenToFourByThreeBetweenBlackBars) {
  const bool framebuffer = GetParam().empty();
  startProbe(13, GetParam(), 1000);
  // A wide window, resized before its first frame: the 320 x 200 picture fills its height at
  // 4:3, centred, with OpenGL; in the framebuffer it is enlarged 2 x 2, centred in that place.
  display.run({"xdotool", "windowsize", window, "800", "480"});
  Box resized;
  ASSERT_TRUE(eventually([&] {
    resized = windowBox();
    return resized.width() == 800 && resized.height() == 480;
  })) << resized;
  const Box expected =
      framebuffer ? Box{resized.left + 80, resized.top + 40, resized.left + 80 + 639,
                        resized.top + 40 + 399}
                  : Box{resized.left + 80, resized.top, resized.left + 80 + 639, resized.bottom};
  Box box;
  const std::optional<Screenshot> shot = pictureAt(expected, box);
  ASSERT_TRUE(shot);
  ASSERT_EQ(box, expected);
  expectQuadrants(*shot, box);
}

INSTANTIATE_TEST_SUITE_P(Renderers, SdlWindowRendererTest, ::testing::Values("", "opengl"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.empty() ? std::string("Chosen") : info.param;
                         });

class SdlSmallWindowTest : public SdlWindowTest,
                           public ::testing::WithParamInterface<std::pair<int, int>> {};

// Without a window manager nothing keeps the window at its minimum size: smaller than mode 12's
// picture either way, down to a single pixel, the picture is reduced to the 4:3 area by
// nearest-neighbour sampling, and the run goes on to end in order.
TEST_P(SdlSmallWindowTest, ReducesThePictureToFitAWindowSmallerThanIt) {
  const auto [width, height] = GetParam();
  startProbe(12);
  Box box;
  ASSERT_TRUE(pictureAt(windowBox(), box));
  resizeWindow(width, height);
  const Box expected = fourByThreeIn(windowBox());
  const std::optional<Screenshot> shot = pictureAt(expected, box);
  ASSERT_TRUE(shot);
  ASSERT_EQ(box, expected) << readFileBytes(scratch / "err");
  std::string wrong;
  EXPECT_TRUE(showsReducedPattern(*shot, box, 640, 480, wrong)) << wrong;

  display.run({PLUVARO_X11_CLOSE_PATH, window});
  EXPECT_EQ(probe->waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");
  EXPECT_NE(output().find("end 0\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SdlSmallWindowTest,
                         ::testing::Values(std::pair{600, 450}, std::pair{320, 200},
                                           std::pair{1, 1}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

// The window may be made as small as the mode's picture at 4:3; a change to a larger mode does
// not enlarge a window already smaller, whose picture is reduced instead.
TEST_F(SdlWindowTest, TheMinimumSizeFollowsTheModeAndAModeChangeKeepsTheWindowsSize) {
  startProbe(13, "", 0, 12);
  EXPECT_TRUE(eventually([&] { return minimumSize() == "320 by 240"; })) << minimumSize();
  resizeWindow(400, 300);
  const Box area = windowBox();
  // 320 x 200 at its own size, centred in the 4:3 area.
  Box box;
  const Box own{area.left + 40, area.top + 50, area.left + 40 + 319, area.top + 50 + 199};
  ASSERT_TRUE(pictureAt(own, box)) << box;
  display.run({"xdotool", "windowfocus", "--sync", window});
  display.run({"xdotool", "key", "m"});
  ASSERT_TRUE(eventually([&] { return output().find("mode 12\n") != std::string::npos; }))
      << output();
  const std::optional<Screenshot> shot = pictureAt(area, box);
  ASSERT_TRUE(shot);
  ASSERT_EQ(box, area);
  std::string wrong;
  EXPECT_TRUE(showsReducedPattern(*shot, box, 640, 480, wrong)) << wrong;
  EXPECT_EQ(minimumSize(), "400 by 300");
  EXPECT_EQ(windowBox(), area);
}

class SdlSmallScreenTest : public SdlWindowTest {
 protected:
  SdlSmallScreenTest() : SdlWindowTest(480, 320) {}
};

// On a screen smaller than mode 12's picture the full screen shows it reduced to fit, and back in
// the window the run goes on to end in order.
TEST_F(SdlSmallScreenTest, FullScreenReducesThePictureToTheScreen) {
  startProbe(12);
  Box box;
  const Box windowed = windowBox();
  ASSERT_TRUE(pictureAt(fourByThreeIn(windowed), box)) << box;
  display.run({"xdotool", "windowfocus", "--sync", window});
  display.run({"xdotool", "key", "alt+Return"});
  // With no window manager to answer the request the host moves the window over the screen
  // itself, and back to where it was afterwards.
  std::optional<Screenshot> shot;
  const Box fitted{27, 0, 27 + 425, 319};
  EXPECT_TRUE(eventually([&] {
    shot = display.screenshot();
    return shot && nonBlackBox(*shot) == fitted;
  })) << "window "
      << windowBox() << ", picture " << (shot ? nonBlackBox(*shot) : Box{})
      << readFileBytes(scratch / "err");
  if (shot) {
    std::string wrong;
    EXPECT_TRUE(showsReducedPattern(*shot, fitted, 640, 480, wrong)) << wrong;
  }
  display.run({"xdotool", "key", "alt+Return"});
  EXPECT_TRUE(eventually([&] { return windowBox() == windowed; })) << windowBox();
  EXPECT_TRUE(pictureAt(fourByThreeIn(windowed), box)) << box;
  display.run({PLUVARO_X11_CLOSE_PATH, window});
  EXPECT_EQ(probe->waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");
  EXPECT_NE(output().find("end 0\n"), std::string::npos);
}

TEST_F(SdlWindowTest, KeysArriveAsTheirKeyTexts) {
  startProbe(12);
  ASSERT_TRUE(eventually([&] { return output().find("ready") != std::string::npos; }));
  display.run({"xdotool", "windowfocus", "--sync", window});
  // Alt+Enter (full screen), Ctrl+F11 and Ctrl+F12 (the speed) and Ctrl+F5 (keep the picture)
  // are the window's own keys and do not reach the program.
  display.run({"xdotool", "key", "--delay", "50", "F1", "Escape", "alt+Return", "ctrl+F11",
               "ctrl+F12", "ctrl+F5", "Up", "J", "ctrl+a", "BackSpace", "eacute"});
  const std::string expected = "key 0 59\nkey 27\nkey 0 72\nkey 74\nkey 1\nkey 8\nkey 130\n";
  EXPECT_TRUE(eventually([&] { return output().find(expected) != std::string::npos; })) << output();
}

TEST_F(SdlWindowTest, SpeedKeysStepTheSpeedShownInTheTitle) {
  startProbe(12);
  EXPECT_TRUE(eventually([&] { return display.windowTitle(window) == "Pluvaro — 1 pass/ms"; }))
      << display.windowTitle(window);
  display.run({"xdotool", "windowfocus", "--sync", window});
  display.run({"xdotool", "key", "--delay", "50", "ctrl+F12"});
  EXPECT_TRUE(eventually([&] { return display.windowTitle(window) == "Pluvaro — 2 pass/ms"; }))
      << display.windowTitle(window);
  display.run({"xdotool", "key", "--delay", "50", "ctrl+F11", "ctrl+F11", "ctrl+F11", "ctrl+F11",
               "ctrl+F11"});
  // Four steps down from 2 reach the slowest rung, where a fifth step stays.
  EXPECT_TRUE(eventually([&] { return display.windowTitle(window) == "Pluvaro — 0.125 pass/ms"; }))
      << display.windowTitle(window);
}

TEST_F(SdlWindowTest, CtrlF5KeepsTheScreenAsAPaletteImage) {
  startProbe(12);
  const Box inWindow = windowBox();
  Box box;
  const std::optional<Screenshot> shot = pictureAt(inWindow, box);
  ASSERT_TRUE(shot);
  display.run({"xdotool", "windowfocus", "--sync", window});
  display.run({"xdotool", "key", "ctrl+F5"});
  const std::filesystem::path pictures = scratch / "home" / "Bilder";
  std::filesystem::path kept;
  ASSERT_TRUE(eventually([&] {
    if (!std::filesystem::is_directory(pictures)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) kept = entry.path();
    return !kept.empty();
  }));
  const std::string name = kept.filename().string();
  EXPECT_EQ(name.size(), std::string("pluvaro-YYYYMMDD-HHMMSS.png").size()) << name;
  EXPECT_EQ(name.rfind("pluvaro-", 0), 0u) << name;
  EXPECT_TRUE(eventually([&] {
    return display.windowTitle(window) == "Pluvaro — saved " + name + " in " + pictures.string();
  })) << display.windowTitle(window);
  // The picture at the mode's own size, each pixel the colour the window shows (at 1:1 here).
  Result<PalettePicture> reading = Failure{"not read yet"};
  ASSERT_TRUE(eventually([&] {
    reading = readPalettePng(kept);
    return reading.ok();
  })) << reading.error();
  const PalettePicture& picture = *reading;
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  int differing = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const Rgb rgb = picture.palette[picture.pixel(x, y)];
      if (shot->at(box.left + x, box.top + y) != Colour{rgb.red, rgb.green, rgb.blue}) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // After two seconds the title shows the speed again.
  EXPECT_TRUE(eventually([&] { return display.windowTitle(window) == "Pluvaro — 1 pass/ms"; }))
      << display.windowTitle(window);
}

TEST_F(SdlWindowTest, FullscreenToggleLaysThePictureOutForTheSizeTheWindowHas) {
  startProbe(12);
  Box box;
  ASSERT_TRUE(pictureAt(windowBox(), box));
  display.run({"xdotool", "windowfocus", "--sync", window});
  // The picture, enlarged by whole factors in the window's framebuffer, is laid out for the
  // window it really has after each toggle (without a window manager the host moves the window
  // over the screen itself).
  for (int toggle = 1; toggle <= 2; ++toggle) {
    display.run({"xdotool", "key", "alt+Return"});
    std::optional<Screenshot> seen;
    EXPECT_TRUE(eventually([&] {
      const Box fitted = wholeFactorsIn(windowBox(), 640, 480);
      seen = display.screenshot();
      return seen && nonBlackBox(*seen) == fitted;
    })) << "toggle "
        << toggle << ": window " << windowBox() << ", picture "
        << (seen ? nonBlackBox(*seen) : Box{});
  }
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
