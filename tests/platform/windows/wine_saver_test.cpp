// pluvaro.scr under wine: /s over the whole screen at the density of pluvaro-sim, ended by a key,
// by a mouse move and by another program taking the foreground, covering the screen again when
// its mode changes; after the title screen at sizes that are not a whole multiple of the picture
// (1920 x 1080, 1366 x 768, an odd one), every screen pixel where the one mapping of picture to
// screen puts it, and the picture pluvaro-sim shows at that moment; on two monitors, that picture
// in each monitor's own layout; one /s and one /c at a time; by default each activation at a
// picture drawn at random; /p inside a parent window of another program, following it and ending
// with it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "laid_out_screen.hpp"
#include "platform/shared/picture/picture_layout.hpp"
#include "simulated_moment.hpp"
#include "support/config_bytes.hpp"
#include "support/shots.hpp"
#include "wine_desktop.hpp"

namespace pluvaro::testing {
namespace {

using namespace std::chrono_literals;

// The tests write or clear this file before they start the saver: its working directory is a
// scratch folder, and its settings come from %APPDATA% instead.
std::filesystem::path saverSettings(const WineDesktop& desktop) {
  return desktop.appData() / "Pluvaro" / "pluvaro.cfg";
}

// The folder may be missing, as after the preview test, which removes it; creating one that
// already exists does no harm.
void writeSaverSettings(const WineDesktop& desktop, const std::string& bytes) {
  std::filesystem::create_directories(saverSettings(desktop).parent_path());
  writeFileBytes(saverSettings(desktop), bytes);
}

// The share of a 640 x 480 picture's pixels that are lit on a screen of 1280 x 960, where each
// is a square of 2 x 2.
double litShareOfScreen(const Screenshot& shot) {
  int lit = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // The top-left pixel stands for its square, so the last sample is at 1278, 958; the
      // screenshot must cover 1280 x 960. Whatever differs from a default Colour counts as lit.
      if (!(shot.at(2 * x, 2 * y) == Colour{})) ++lit;
    }
  }
  // The divisor is a double, as whole-number division would give 0 for a partly lit picture: 30720
  // lit pixels make 0.1.
  return lit / (640.0 * 480.0);
}

// False both for a saver still running after `time`, when there is no status, and for one that
// ended with a status other than 0.
bool endsWithin(ChildProcess& saver, std::chrono::milliseconds time) {
  const std::optional<int> status = saver.waitFor(time);
  return status && *status == 0;
}

TEST(WineSaver, FullScreenShowsThePictureAtTheDensityOfPluvaroSimAndAKeyEndsIt) {
  WineDesktop desktop(1280, 960);
  desktop.beginSaverAtTheFirstPicture();
  TempDir scratch;
  writeSaverSettings(desktop, quietConfigFile());
  const auto started = std::chrono::steady_clock::now();
  const std::unique_ptr<ChildProcess> saver = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.scr"), {"/s"}, scratch.path(), scratch / "saver.log");
  const std::optional<std::string> window = desktop.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "saver.log");
  const std::optional<Rectangle> place = desktop.display().windowRectangle(*window);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->left, 0);
  EXPECT_EQ(place->top, 0);
  EXPECT_EQ(place->width, 1280);
  EXPECT_EQ(place->height, 960);

  std::this_thread::sleep_until(started + 20s);
  const std::optional<Screenshot> shot = desktop.display().screenshot();
  ASSERT_TRUE(shot);
  const double onScreen = litShareOfScreen(*shot);
  writeFileBytes(scratch / "pluvaro.cfg", quietConfigFile());
  const RunResult sim =
      runSim(scratch.path(), {"--shot", "20=" + (scratch / "sim.png").string(), "--until", "20"});
  ASSERT_EQ(sim.exitStatus, 0) << sim.err;
  const PalettePicture simPicture = loadShot(scratch / "sim.png");
  const double simulated = static_cast<double>(litPixels(simPicture)) / (640.0 * 480.0);
  ASSERT_GT(simulated, 0.0);
  EXPECT_GT(onScreen, simulated * 0.5) << "on screen " << onScreen << ", pluvaro-sim " << simulated;
  EXPECT_LT(onScreen, simulated * 1.5) << "on screen " << onScreen << ", pluvaro-sim " << simulated;
  EXPECT_TRUE(saver->running());

  desktop.display().run({"xdotool", "key", "a"});
  EXPECT_TRUE(endsWithin(*saver, 10s)) << "a key did not end the saver";
}

// The title screen gives way to the picture by bands of changed rows: at a scale that is not
// whole, the rows sent and the area repainted must be the same screen pixels, or thin lines of
// the title stay over the picture.
TEST(WineSaver, AfterTheTitleScreenEveryScreenPixelShowsThePictureWhereTheMappingPutsIt) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, {1366, 768}, {1001, 757}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    WineDesktop desktop(width, height);
    desktop.beginSaverAtTheFirstPicture();
    TempDir scratch;
    writeSaverSettings(desktop, defaultConfigFile());
    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<ChildProcess> saver =
        desktop.start(windowsBuildFile("apps/windows/pluvaro.scr"), {"/s"}, scratch.path(),
                      scratch / "saver.log");
    ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
    std::this_thread::sleep_until(started + 20s);
    const std::optional<Screenshot> shot = desktop.display().screenshot();
    ASSERT_TRUE(shot);
    const Rectangle screen{0, 0, width, height};
    const PicturePlace place = placeFilling(640, 480, width, height);
    EXPECT_EQ(notLaidOut(*shot, screen, place), std::nullopt);

    // And it is pluvaro-sim's picture at that moment, past the title screen, on every pixel. The
    // saver types Space once its title screen has stood still for three seconds (its preview
    // ends at 1.0 s); the moment is 20 s less the saver's start-up.
    EXPECT_EQ(notSimulatedBetween(laidOutPicture(*shot, screen, place),
                                  {defaultConfigFile(), {"--key", "4=Space"}}, 14.5, 20.2),
              std::nullopt);
    EXPECT_TRUE(saver->running());
  }
}

// Without the settings dialog's choice (no BeginAtRandom in the registry) each activation begins
// at a picture drawn at random: three activations, each seen as long after its start, do not all
// show the same picture. (The value 0 has the first picture, which the tests above compare with
// pluvaro-sim's.) Three draws from the first 40 pictures are all alike once in 1600 runs.
TEST(WineSaver, ByDefaultEachActivationBeginsAtAPictureDrawnAtRandom) {
  WineDesktop desktop;
  desktop.setRegistryDword("HKCU\\Software\\Pluvaro", "BeginAtRandom", std::nullopt);
  TempDir scratch;
  writeSaverSettings(desktop, quietConfigFile());
  const Rectangle screen{0, 0, 1024, 768};
  const PicturePlace place = placeFilling(640, 480, screen.width, screen.height);
  std::vector<std::vector<Colour>> pictures;
  for (int activation = 0; activation < 3; ++activation) {
    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<ChildProcess> saver =
        desktop.start(windowsBuildFile("apps/windows/pluvaro.scr"), {"/s"}, scratch.path(),
                      scratch / "saver.log");
    ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
    std::this_thread::sleep_until(started + 6s);
    const std::optional<Screenshot> shot = desktop.display().screenshot();
    ASSERT_TRUE(shot);
    pictures.push_back(laidOutPicture(*shot, screen, place));
    EXPECT_GT(litShare(pictures.back()), 0.0) << "activation " << activation << " shows nothing";
    desktop.display().run({"xdotool", "key", "a"});
    ASSERT_TRUE(endsWithin(*saver, 10s)) << "a key did not end the saver";
  }
  // The same picture seen a little earlier or later differs in the dots of the moments between;
  // two pictures in most of their dots.
  const auto alike = [](const std::vector<Colour>& a, const std::vector<Colour>& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differing += a[i] == b[i] ? 0 : 1;
    return static_cast<double>(differing) < (litShare(a) + litShare(b)) * a.size() / 4;
  };
  EXPECT_FALSE(alike(pictures[0], pictures[1]) && alike(pictures[1], pictures[2]))
      << "three activations began at the same picture";
}

// Two monitors, the main one with bars at its sides and the other above it and to its left (at
// negative coordinates on Windows): each shows the picture in its own 4:3 layout, the same
// picture on both, and a key on the other monitor's window ends the saver.
TEST(WineSaver, OnTwoMonitorsEachShowsThePictureInItsOwnLayout) {
  const Rectangle side{0, 0, 800, 600}, main{800, 300, 1280, 720};
  WineDesktop desktop({main, side});
  desktop.beginSaverAtTheFirstPicture();
  TempDir scratch;
  writeSaverSettings(desktop, defaultConfigFile());
  // Without a window manager the keys go to the window under the pointer.
  desktop.display().run({"xdotool", "mousemove", "400", "300"});
  const auto started = std::chrono::steady_clock::now();
  const std::unique_ptr<ChildProcess> saver = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.scr"), {"/s"}, scratch.path(), scratch / "saver.log");
  ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
  std::this_thread::sleep_until(started + 20s);
  const std::optional<Screenshot> shot = desktop.display().screenshot();
  ASSERT_TRUE(shot);
  std::vector<std::vector<Colour>> pictures;
  for (const Rectangle& monitor : {main, side}) {
    SCOPED_TRACE(std::to_string(monitor.width) + " x " + std::to_string(monitor.height));
    const PicturePlace place = placeFilling(640, 480, monitor.width, monitor.height);
    EXPECT_EQ(notLaidOut(*shot, monitor, place), std::nullopt);
    pictures.push_back(laidOutPicture(*shot, monitor, place));
  }
  // The same picture, but for the dots of a frame drawn on one window and not yet on the other.
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pictures[0].size(); ++i) {
    if (!(pictures[0][i] == pictures[1][i])) ++differing;
  }
  EXPECT_LT(differing, pictures[0].size() / 200) << "the monitors show different pictures";
  // And it is the picture, past the title screen.
  writeFileBytes(scratch / "pluvaro.cfg", defaultConfigFile());
  const RunResult sim =
      runSim(scratch.path(), {"--shot", "20=" + (scratch / "sim.png").string(), "--until", "20"});
  ASSERT_EQ(sim.exitStatus, 0) << sim.err;
  const double simulated =
      static_cast<double>(litPixels(loadShot(scratch / "sim.png"))) / (640.0 * 480.0);
  ASSERT_GT(simulated, 0.0);
  EXPECT_GT(litShare(pictures[0]), simulated * 0.5);
  EXPECT_LT(litShare(pictures[0]), simulated * 1.5);

  EXPECT_TRUE(saver->running());
  desktop.display().run({"xdotool", "key", "a"});
  EXPECT_TRUE(endsWithin(*saver, 10s)) << "a key on the other monitor did not end the saver";
}

TEST(WineSaver, AMouseMoveEndsItButAJiggleDoesNot) {
  WineDesktop desktop;
  desktop.beginSaverAtTheFirstPicture();
  TempDir scratch;
  writeSaverSettings(desktop, quietConfigFile());
  desktop.display().run({"xdotool", "mousemove", "500", "400"});
  const std::unique_ptr<ChildProcess> saver = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.scr"), {"-S"}, scratch.path(), scratch / "saver.log");
  ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
  std::this_thread::sleep_for(2s);
  desktop.display().run({"xdotool", "mousemove", "502", "401"});
  desktop.display().run({"xdotool", "mousemove", "499", "398"});
  EXPECT_FALSE(saver->waitFor(2s)) << "a jiggle of the mouse ended the saver";
  desktop.display().run({"xdotool", "mousemove", "600", "450"});
  EXPECT_TRUE(endsWithin(*saver, 10s)) << "a mouse move did not end the saver";
}

// Whether the X window `upper` stands above `lower` (xwininfo lists the top one first).
bool above(WineDesktop& desktop, const std::string& upper, const std::string& lower) {
  const std::string windows = desktop.display().run({"xwininfo", "-root", "-children"});
  const std::size_t first = windows.find(upper + " "), second = windows.find(lower + " ");
  return first != std::string::npos && second != std::string::npos && first < second;
}

TEST(WineSaver, AnotherProgramInFrontEndsItAndThenGetsTheKeys) {
  WineDesktop desktop;
  desktop.beginSaverAtTheFirstPicture();
  TempDir scratch;
  writeSaverSettings(desktop, quietConfigFile());
  // With no window manager the keys go to the window under the pointer: the saver's while it
  // shows, the other program's (at 100, 100) once it has ended.
  desktop.display().run({"xdotool", "mousemove", "250", "220"});
  const std::unique_ptr<ChildProcess> saver = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.scr"), {"/s"}, scratch.path(), scratch / "saver.log");
  ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
  std::this_thread::sleep_for(2s);
  const std::unique_ptr<ChildProcess> other =
      desktop.start(windowsBuildFile("tests/platform/windows/programs/key_recorder.exe"), {},
                    scratch.path(), scratch / "other.log");
  ASSERT_TRUE(desktop.findWindow("Key recorder")) << readFileBytes(scratch / "other.log");
  EXPECT_TRUE(endsWithin(*saver, 10s)) << "the saver stayed in front of another program";
  // Typed into whatever has the keyboard now.
  desktop.display().run({"xdotool", "type", "--delay", "100", "abc"});
  EXPECT_TRUE(eventually([&] { return readFileBytes(scratch / "keys") == "abc"; }, 10s))
      << "the other program got \"" << readFileBytes(scratch / "keys") << "\"";
  writeFileBytes(scratch / "close", "");
  EXPECT_EQ(other->waitFor(10s), 0);
}

TEST(WineSaver, ASecondSaverOrSettingsEndsAtOnceAndTheFirstRunsOn) {
  WineDesktop desktop;
  desktop.beginSaverAtTheFirstPicture();
  TempDir scratch;
  writeSaverSettings(desktop, quietConfigFile());
  const std::filesystem::path program = windowsBuildFile("apps/windows/pluvaro.scr");
  const std::unique_ptr<ChildProcess> saver =
      desktop.start(program, {"/s"}, scratch.path(), scratch / "saver.log");
  ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
  EXPECT_EQ(desktop.run(program, {"/s"}, scratch.path(), 10s), 0);
  EXPECT_TRUE(saver->running());
  desktop.display().run({"xdotool", "key", "a"});
  EXPECT_TRUE(endsWithin(*saver, 10s)) << "a key did not end the first saver";

  const std::unique_ptr<ChildProcess> settings =
      desktop.start(program, {"/c"}, scratch.path(), scratch / "settings.log");
  const std::optional<std::string> window = desktop.findWindow("Pluvaro \xE2\x80\x94 Instellingen");
  ASSERT_TRUE(window) << readFileBytes(scratch / "settings.log");
  // Another program in front, then a second settings dialog: it ends and brings the first
  // forward.
  const std::unique_ptr<ChildProcess> other =
      desktop.start(windowsBuildFile("tests/platform/windows/programs/key_recorder.exe"), {},
                    scratch.path(), scratch / "other.log");
  const std::optional<std::string> recorder = desktop.findWindow("Key recorder");
  ASSERT_TRUE(recorder) << readFileBytes(scratch / "other.log");
  std::this_thread::sleep_for(1s);
  ASSERT_FALSE(above(desktop, *window, *recorder));
  EXPECT_EQ(desktop.run(program, {"/c"}, scratch.path(), 10s), 0);
  EXPECT_TRUE(eventually([&] { return above(desktop, *window, *recorder); }, 10s))
      << "the first settings window did not come to the front";
  EXPECT_TRUE(settings->running());
  writeFileBytes(scratch / "close", "");
  EXPECT_EQ(other->waitFor(10s), 0);
}

TEST(WineSaver, ItCoversTheScreenAgainWhenTheDisplayModeChanges) {
  WineDesktop desktop;
  desktop.beginSaverAtTheFirstPicture();
  TempDir scratch;
  writeSaverSettings(desktop, quietConfigFile());
  // A smaller mode for the virtual display to offer, before wine reads its modes.
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"xrandr", "--newmode", "800x600", "0", "800", "0", "0", "0", "600",
                                 "0", "0", "0"},
        {"xrandr", "--addmode", "screen", "800x600"}}) {
    desktop.display().run(command);
  }
  const std::unique_ptr<ChildProcess> saver = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.scr"), {"/s"}, scratch.path(), scratch / "saver.log");
  const std::optional<std::string> window = desktop.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "saver.log");
  ASSERT_EQ(desktop.run(windowsBuildFile("tests/platform/windows/programs/display_mode.exe"),
                        {"800", "600"}, scratch.path()),
            0);
  std::optional<Rectangle> place;
  EXPECT_TRUE(eventually(
      [&] {
        place = desktop.display().windowRectangle(*window);
        return place && place->width == 800 && place->height == 600;
      },
      10s))
      << "the saver stands at "
      << (place ? std::to_string(place->width) + " x " + std::to_string(place->height) : "nowhere");
  EXPECT_TRUE(saver->running());
}

// The stand-in for the dialog's little monitor: its handle, once it has printed it.
std::optional<std::string> parentHandle(const std::filesystem::path& output) {
  std::string handle;
  eventually(
      [&] {
        // Reads the file afresh on each try; the line end shows that the handle has been written
        // whole.
        handle = readFileBytes(output);
        return handle.find('\n') != std::string::npos;
      },
      20s);
  // Cuts at the first CR or LF, so "1234\r\n" gives "1234", fit to pass on as an argument.
  handle = handle.substr(0, handle.find_first_of("\r\n"));
  if (handle.empty()) return std::nullopt;
  return handle;
}

// The box's right and bottom are its last pixels, hence `<`: an area at 200 with a width of 152
// takes pixels 200 to 351.
bool inside(const Box& box, const Rectangle& area) {
  return box.left >= area.left && box.top >= area.top && box.right < area.left + area.width &&
         box.bottom < area.top + area.height;
}

TEST(WineSaver, ThePreviewDrawsInsideItsParentOnlyFollowsItsSizeAndEndsWithIt) {
  WineDesktop desktop;
  desktop.beginSaverAtTheFirstPicture();
  TempDir scratch;
  // A first start: the settings are created with the defaults, the title screen first.
  std::filesystem::remove_all(saverSettings(desktop).parent_path());
  const std::unique_ptr<ChildProcess> parent =
      desktop.start(windowsBuildFile("tests/platform/windows/programs/preview_parent.exe"), {},
                    scratch.path(), scratch / "parent.log", scratch / "handle");
  const std::optional<std::string> handle = parentHandle(scratch / "handle");
  ASSERT_TRUE(handle) << readFileBytes(scratch / "parent.log");
  const std::unique_ptr<ChildProcess> preview =
      desktop.start(windowsBuildFile("apps/windows/pluvaro.scr"), {"/p", *handle}, scratch.path(),
                    scratch / "preview.log");

  const Rectangle small{200, 150, 152, 112}, large{200, 150, 304, 224};
  Box drawn;
  const bool shown = eventually(
      [&] {
        const std::optional<Screenshot> shot = desktop.display().screenshot();
        drawn = shot ? nonBlackBox(*shot) : Box{};
        return drawn.width() > 0;
      },
      20s);
  ASSERT_TRUE(shown) << readFileBytes(scratch / "preview.log");
  EXPECT_TRUE(inside(drawn, small)) << drawn;
  EXPECT_EQ(readFileBytes(saverSettings(desktop)), defaultConfigFile());

  writeFileBytes(scratch / "resize", "");
  const bool followed = eventually(
      [&] {
        const std::optional<Screenshot> shot = desktop.display().screenshot();
        drawn = shot ? nonBlackBox(*shot) : Box{};
        return drawn.right >= small.left + small.width || drawn.bottom >= small.top + small.height;
      },
      20s);
  EXPECT_TRUE(followed) << drawn;
  EXPECT_TRUE(inside(drawn, large)) << drawn;
  EXPECT_TRUE(preview->running());

  writeFileBytes(scratch / "close", "");
  EXPECT_EQ(parent->waitFor(10s), 0);
  EXPECT_TRUE(endsWithin(*preview, 10s)) << "the preview outlived its parent";
}

}  // namespace
}  // namespace pluvaro::testing
