// --begin in the real hosts: the window and the X saver show the sequence of pictures from a later
// picture on, exactly as pluvaro-sim draws it from power-on, and the recipe of such a session
// draws its picture again. The settings give the shortest pictures (mode 13, twenty fields of
// grain up to 10: a restart every 291 ticks of the PC timer, 15.98 s), no title screen, and half
// the default speed, so that a loaded machine keeps up without its clock jumping.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/shared/pacing/local_time.hpp"
#include "platform/shared/picture/picture_layout.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/host_window.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

const std::string shortPictures = quietConfigFile(" 13", " 20", " 10");
constexpr double pictureSeconds = 291 * 65536.0 / 1193182.0;

// Virtual seconds into the five-second hold of `picture` finished, which the restart of the next
// one begins with: its screen stands still there.
double holdOf(int picture) {
  return picture * pictureSeconds + 2.5;
}

// pluvaro-sim's screen at `seconds`, from power-on at the time of day `start` (HH:MM:SS.cc: the
// clock's readings, which the restarts' waits count, change at the same moments only from the
// same start), at half the default speed with the settings above.
PalettePicture simulatedAt(double seconds, const std::string& start) {
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", shortPictures);
  const std::string time = std::to_string(seconds);
  const RunResult run =
      runSim(dir.path(), {"--start", start, "--cost-us", "2000", "--shot",
                          time + "=" + (dir / "shot.png").string(), "--until", time});
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  Result<PalettePicture> shot = readPalettePng(dir / "shot.png");
  EXPECT_TRUE(shot.ok()) << shot.error();
  return shot.ok() ? std::move(*shot) : PalettePicture{};
}

// "picture N (--begin N)", as the title and the recipe name the picture a session began at.
std::string pictureNamed(int picture) {
  std::string named = "picture ";
  named += std::to_string(picture);
  named += " (--begin ";
  named += std::to_string(picture);
  named += ")";
  return named;
}

bool samePixels(const PalettePicture& a, const PalettePicture& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (std::size_t i = 0; i < a.indices.size(); ++i) {
    const Rgb p = a.palette[a.indices[i]], q = b.palette[b.indices[i]];
    if (p.red != q.red || p.green != q.green || p.blue != q.blue) return false;
  }
  return true;
}

bool blank(const PalettePicture& picture) {
  for (const std::uint8_t index : picture.indices) {
    if (index != 0) return false;
  }
  return true;
}

// The window: `pluvaro --begin N` on a display of its own, whose title names the picture once it
// shows; Ctrl+F6 in the hold of that picture keeps the picture and its recipe.
struct BeganWindow {
  explicit BeganWindow(int picture)
      : picture(picture),
        process({PLUVARO_PATH, "--begin", std::to_string(picture), "--speed", "1/2"}, [&] {
          writeFileBytes(dir / "pluvaro.cfg", shortPictures);
          std::filesystem::create_directories(home.path());
          ChildOptions options = display.windowChildOptions(home / "err");
          options.setEnvironment.push_back("HOME=" + home.path().string());
          options.workingDirectory = dir.path();
          return options;
        }()) {}

  std::filesystem::path pictures() const { return home / "Pictures"; }
  std::string errors() const { return readFileBytes(home / "err"); }

  int picture;
  XvfbDisplay display;
  TempDir dir, home;
  ChildProcess process;
  std::optional<std::string> window;
};

TEST(BeginPicture, TheWindowShowsTheChosenPictureAsTheSimulatedPcAndItsRecipeDrawsItAgain) {
  // Two activations at once, each on its own display.
  BeganWindow third(3), fourth(4);
  for (BeganWindow* run : {&third, &fourth}) {
    run->window = run->display.findWindow("Pluvaro");
    ASSERT_TRUE(run->window) << run->errors();
    ASSERT_TRUE(eventually([&] {
      return run->display.windowTitle(*run->window) == "Pluvaro — " + pictureNamed(run->picture);
    })) << run->display.windowTitle(*run->window);
  }
  // The title changed as the picture's restart cleared the screen: its hold comes 11 s later,
  // when the picture has grown for 16 s less the five of the hold before it.
  std::this_thread::sleep_for(std::chrono::milliseconds(13'500));
  for (BeganWindow* run : {&third, &fourth}) {
    run->display.run({"xdotool", "windowfocus", "--sync", *run->window});
    run->display.run({"xdotool", "key", "ctrl+F6"});
  }
  std::vector<PalettePicture> kept;
  for (BeganWindow* run : {&third, &fourth}) {
    std::filesystem::path picture, recipe;
    ASSERT_TRUE(eventually([&] {
      if (!std::filesystem::is_directory(run->pictures())) return false;
      for (const auto& entry : std::filesystem::directory_iterator(run->pictures())) {
        if (entry.path().extension() == ".png") picture = entry.path();
        if (entry.path().extension() == ".sh") recipe = entry.path();
      }
      return !picture.empty() && !recipe.empty();
    })) << run->errors();
    EXPECT_EQ(escUntilEnded(
                  [&] {
                    run->display.run({"xdotool", "key", "Escape"});
                  },
                  run->process),
              0)
        << run->errors();
    Result<PalettePicture> shown = readPalettePng(picture);
    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_FALSE(blank(*shown));
    // The same as pluvaro-sim's picture of the same moment, run from power-on at the time of day
    // the recipe names: no key was typed.
    const std::string script = readFileBytes(recipe);
    EXPECT_EQ(script.find("--key"), std::string::npos) << script;
    std::smatch start;
    ASSERT_TRUE(std::regex_search(script, start, std::regex("--start ([0-9:.]+)"))) << script;
    EXPECT_TRUE(samePixels(*shown, simulatedAt(holdOf(run->picture), start[1])))
        << run->picture << script;
    // The recipe names the picture and runs through the ones before it.
    EXPECT_NE(script.find("# The session began at " + pictureNamed(run->picture)),
              std::string::npos)
        << script;
    TempDir elsewhere;
    const RunResult replay =
        runProcess("/bin/sh", {"-c", "cd " + shellQuoted(elsewhere.path().string()) + " && sh " +
                                         shellQuoted(recipe.string())});
    ASSERT_EQ(replay.exitStatus, 0) << replay.err << script;
    const std::filesystem::path drawn =
        run->pictures() / (picture.stem().string() + "-replay" + picture.extension().string());
    Result<PalettePicture> replayed = readPalettePng(drawn);
    ASSERT_TRUE(replayed.ok()) << replayed.error();
    EXPECT_TRUE(samePixels(*shown, *replayed)) << script;
    kept.push_back(std::move(*shown));
  }
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_FALSE(samePixels(kept[0], kept[1])) << "pictures 3 and 4 look alike";
}

// Picture 5000 is tens of seconds of unseen run away: meanwhile the title says so, and SIGTERM
// ends the program at once, as at any other time.
TEST(BeginPicture, TheUnseenRunSaysWhereItGoesAndEndsOnSigterm) {
  XvfbDisplay display;
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile());
  ChildOptions options = display.windowChildOptions(dir / "err");
  options.workingDirectory = dir.path();
  ChildProcess pluvaro({PLUVARO_PATH, "--begin", "5000"}, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(dir / "err");
  EXPECT_TRUE(eventually([&] {
    return display.windowTitle(*window) == "Pluvaro — drawing up to picture 5000 unseen";
  })) << display.windowTitle(*window);
  pluvaro.sendSignal(SIGTERM);
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(2)), 0) << readFileBytes(dir / "err");
}

// The X saver in a window of the test's, as xscreensaver hands one over: without --begin it
// begins at a picture drawn at random, tells which on standard error, and shows it as
// pluvaro-sim draws it, filling the window's 4:3 area.
TEST(BeginPicture, TheSaverBeginsAtARandomPictureItNamesAndShowsItExactly) {
  XvfbDisplay display(640, 480);
  HostWindow host(display.name(), 0, 0, 640, 480);
  TempDir home;
  std::vector<int> chosen;
  const std::regex told(R"(pluvaro-saver: begins at picture ([0-9]+) \(--begin \1 shows it again\)
)");
  // The time of day at which the last activation started lies between these two.
  std::uint64_t startedAfter = 0, startedBefore = 0;
  const auto start = [&](const std::string& name) {
    startedAfter = localTimeOfDayMicros();
    std::filesystem::create_directories(home / name / "pluvaro");
    writeFileBytes(home / name / "pluvaro" / "pluvaro.cfg", shortPictures);
    ChildOptions options;
    options.setEnvironment = {display.environment(), leakCheckOfOwnCode(),
                              "XDG_CONFIG_HOME=" + (home / name).string()};
    options.unsetEnvironment = {"XSCREENSAVER_WINDOW"};
    options.standardError = home / (name + ".err");
    auto saver = std::make_unique<ChildProcess>(
        std::vector<std::string>{PLUVARO_SAVER_PATH, "--window-id", std::to_string(host.id()),
                                 "--speed", "1/2"},
        options);
    std::smatch match;
    std::string errors;
    EXPECT_TRUE(eventually([&] {
      errors = readFileBytes(home / (name + ".err"));
      return std::regex_match(errors, match, told);
    })) << errors;
    // The saver tells the picture just before its emulated PC starts.
    startedBefore = localTimeOfDayMicros() + 100'000;
    if (!match.empty()) chosen.push_back(std::stoi(match[1]));
    return saver;
  };
  // Activations draw their pictures from the first ones, not all the same.
  for (const std::string name : {"a", "b", "c"}) {
    const auto saver = start(name);
    saver->sendSignal(SIGTERM);
    EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 0);
  }
  const auto saver = start("shown");
  ASSERT_EQ(chosen.size(), 4u);
  for (const int picture : chosen) {
    EXPECT_GE(picture, 1);
    EXPECT_LE(picture, 40);
  }
  EXPECT_FALSE(chosen[0] == chosen[1] && chosen[1] == chosen[2] && chosen[2] == chosen[3]);

  // The picture's hold, as pluvaro-sim has it from each whole hundredth at which the saver may
  // have started, sampled onto the window as the saver does.
  std::vector<PalettePicture> candidates;
  for (std::uint64_t hundredths = startedAfter / 10'000; hundredths <= startedBefore / 10'000;
       ++hundredths) {
    char start[16];
    std::snprintf(start, sizeof start, "%02d:%02d:%02d.%02d",
                  static_cast<int>(hundredths / 360'000), static_cast<int>(hundredths / 6000 % 60),
                  static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100));
    candidates.push_back(simulatedAt(holdOf(chosen.back()), start));
    ASSERT_FALSE(blank(candidates.back()));
  }
  ASSERT_FALSE(candidates.empty());
  const PalettePicture& first = candidates.front();
  const PicturePlace place = placeFilling(first.width, first.height, 640, 480);
  std::vector<int> columnOf(640, -1), rowOf(480, -1);
  for (int x = 0; x < first.width; ++x) {
    for (int d = placedEdge(x, first.width, place.width);
         d < placedEdge(x + 1, first.width, place.width); ++d) {
      columnOf[place.left + d] = x;
    }
  }
  for (int y = 0; y < first.height; ++y) {
    for (int d = placedEdge(y, first.height, place.height);
         d < placedEdge(y + 1, first.height, place.height); ++d) {
      rowOf[place.top + d] = y;
    }
  }
  const auto shows = [&](const Screenshot& shot, const PalettePicture& expected) {
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        Colour want;
        if (rowOf[y] >= 0 && columnOf[x] >= 0) {
          const Rgb rgb = expected.palette[expected.pixel(columnOf[x], rowOf[y])];
          want = {rgb.red, rgb.green, rgb.blue};
        }
        if (shot.at(x, y) != want) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(eventually(
      [&] {
        const std::optional<Screenshot> shot = display.screenshot();
        return shot && std::any_of(candidates.begin(), candidates.end(),
                                   [&](const PalettePicture& c) { return shows(*shot, c); });
      },
      std::chrono::seconds(40)))
      << "picture " << chosen.back();
  saver->sendSignal(SIGTERM);
  EXPECT_EQ(saver->waitFor(std::chrono::seconds(20)), 0);
}

}  // namespace
}  // namespace pluvaro::testing
