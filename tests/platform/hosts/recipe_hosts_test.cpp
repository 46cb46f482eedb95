// Ctrl+F6 in the real hosts: the window on a virtual X display and the terminal in tmux keep the
// picture with its recipe, and the recipe makes pluvaro-sim draw the same picture pixel for pixel
// beside the kept one, which it leaves as it was, as it leaves the rest of the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "platform/shared/png/palette_png.hpp"
#include "support/child_process.hpp"
#include "support/decoded_film.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

class RecipeHostsTest : public ::testing::Test {
 protected:
  RecipeHostsTest() { std::filesystem::create_directories(home()); }

  std::filesystem::path home() const { return scratch / "home"; }
  // Missing until the first picture is kept, when it is created.
  std::filesystem::path pictures() const { return home() / "Pictures"; }

  // The picture and the recipe Ctrl+F6 wrote, once both are there.
  bool findKept(std::filesystem::path& picture, std::filesystem::path& recipe) {
    return eventually([&] {
      if (!std::filesystem::is_directory(pictures())) return false;
      for (const auto& entry : std::filesystem::directory_iterator(pictures())) {
        if (entry.path().extension() == ".png") picture = entry.path();
        if (entry.path().extension() == ".sh") recipe = entry.path();
      }
      return !picture.empty() && !recipe.empty();
    });
  }

  // Runs `recipe` with sh in `directory`; the recipe puts its picture beside itself as the stem of
  // `picture` with -replay, and changes nothing else there; checks both pictures hold the same
  // pixels and palette, and the kept one the same bytes. `extra` are arguments for the recipe,
  // which it passes on to pluvaro-sim.
  void expectReplayDrawsTheSame(const std::filesystem::path& picture,
                                const std::filesystem::path& recipe,
                                const std::filesystem::path& directory,
                                const std::string& extra = "") {
    const std::string keptBytes = readFileBytes(picture);
    std::set<std::string> names = namesIn(pictures());
    const RunResult run =
        runProcess("/bin/sh", {"-c", "cd " + shellQuoted(directory.string()) + " && sh " +
                                         shellQuoted(recipe.string()) + " " + extra});
    ASSERT_EQ(run.exitStatus, 0) << run.err << readFileBytes(recipe);
    const std::filesystem::path drawn =
        pictures() / (picture.stem().string() + "-replay" + picture.extension().string());
    EXPECT_EQ(run.out, "drew " + drawn.string() + "\n");
    names.insert(drawn.filename().string());
    EXPECT_EQ(namesIn(pictures()), names);
    EXPECT_EQ(readFileBytes(picture), keptBytes) << "the kept picture was overwritten";
    const Result<PalettePicture> kept = readPalettePng(picture);
    const Result<PalettePicture> replayed = readPalettePng(drawn);
    ASSERT_TRUE(kept.ok()) << kept.error();
    ASSERT_TRUE(replayed.ok()) << replayed.error() << readFileBytes(recipe);
    EXPECT_TRUE(std::any_of(kept->indices.begin(), kept->indices.end(), [](std::uint8_t index) {
      return index != 0;
    })) << "a blank picture proves little";
    EXPECT_EQ(replayed->width, kept->width);
    EXPECT_EQ(replayed->height, kept->height);
    std::size_t differing = 0;
    const std::size_t count = std::min(kept->indices.size(), replayed->indices.size());
    for (std::size_t i = 0; i < count; ++i) {
      const Rgb a = kept->palette[kept->indices[i]];
      const Rgb b = replayed->palette[replayed->indices[i]];
      if (a.red != b.red || a.green != b.green || a.blue != b.blue) ++differing;
    }
    EXPECT_EQ(differing, 0u) << readFileBytes(recipe);
  }

  static std::set<std::string> namesIn(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  TempDir dir, scratch, replay;
};

// Mode 12 with a border frame, without the intro; F1, mode 13 and Enter, Esc (saved; the picture
// restarts in mode 13), the emulated PC twice as fast, a few seconds of picture, Ctrl+F6.
TEST_F(RecipeHostsTest, TheWindowsRecipeDrawsItsPictureAgain) {
  XvfbDisplay display;
  const std::string startFile = std::string(" 12\0 3 \0 2 \0 0 \0J  \0 4 \0N  ", 27);
  writeFileBytes(dir / "pluvaro.cfg", startFile);
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.setEnvironment.push_back("HOME=" + home().string());
  options.workingDirectory = dir.path();
  ChildProcess pluvaro({PLUVARO_PATH}, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");
  display.run({"xdotool", "windowfocus", "--sync", *window});
  const auto type = [&](const std::vector<std::string>& keys) {
    std::vector<std::string> command{"xdotool", "key", "--delay", "150"};
    command.insert(command.end(), keys.begin(), keys.end());
    display.run(command);
  };
  std::this_thread::sleep_for(std::chrono::seconds(2));
  type({"F1"});
  std::this_thread::sleep_for(std::chrono::seconds(1));
  type({"1", "3", "Return", "Escape"});
  ASSERT_TRUE(eventually([&] { return readFileBytes(dir / "pluvaro.cfg") != startFile; }));
  // The finished picture is held for five seconds and the cleared screen for one; then the
  // picture in mode 13 grows, at twice the speed for its last seconds.
  std::this_thread::sleep_for(std::chrono::seconds(7));
  type({"ctrl+F12"});
  std::this_thread::sleep_for(std::chrono::seconds(3));
  type({"ctrl+F6"});

  std::filesystem::path picture, recipe;
  ASSERT_TRUE(findKept(picture, recipe)) << readFileBytes(scratch / "err");
  EXPECT_EQ(picture.stem(), recipe.stem());
  EXPECT_TRUE(eventually([&] {
    return display.windowTitle(*window) ==
           "Pluvaro — saved " + picture.filename().string() + " and .sh in " + pictures().string();
  })) << display.windowTitle(*window);
  type({"Escape"});
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");

  const std::string script = readFileBytes(recipe);
  EXPECT_NE(script.find("--key"), std::string::npos) << script;
  EXPECT_NE(script.find("--cost-us"), std::string::npos) << script;
  // Run from another directory, the recipe makes a film of the session there too: from the
  // mode-12 picture and the form, 640 x 480, to the mode-13 picture, a frame every 0.4 s up to
  // the recipe's --until.
  expectReplayDrawsTheSame(picture, recipe, replay.path(), "--movie film.gif");
  EXPECT_EQ(namesIn(replay.path()), std::set<std::string>{"film.gif"});
  const std::smatch until = [&] {
    std::smatch match;
    std::regex_search(script, match, std::regex("--until ([0-9.]+)"));
    return match;
  }();
  ASSERT_FALSE(until.empty()) << script;
  const DecodedFilm film = decodeFilm(replay / "film.gif");
  ASSERT_EQ(film.error, "");
  EXPECT_EQ(film.frames.size(), static_cast<std::size_t>(std::stod(until[1]) / 0.4) + 1);
  EXPECT_EQ(film.frames.back().width, 640);
  EXPECT_EQ(film.frames.back().height, 480);
}

// Text mode from the file (record 1 " 0 "), so the terminal runs the pictures; F1, the number of
// fields changed to 5 and accepted, a speed key, then Ctrl+F6 over the settings form.
TEST_F(RecipeHostsTest, TheTerminalsRecipeDrawsItsTextScreenAgain) {
  const std::string startFile = std::string(" 0 \0 1 \0 2 \0 0 \0N  \0 1 \0N  ", 27);
  writeFileBytes(dir / "pluvaro.cfg", startFile);
  TmuxSession session("cd " + shellQuoted(dir.path().string()) +
                          " && HOME=" + shellQuoted(home().string()) + " " +
                          shellQuoted(PLUVARO_PATH) + "; echo status $?; exec sleep 600",
                      26);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  session.sendKeys({"F1"});
  ASSERT_TRUE(eventually([&] {
    return session.capture().find("Instellingen") != std::string::npos;
  })) << session.capture();
  session.sendKeys({"C-F12"});
  session.sendKeys({"Down"});
  session.sendKeys({"5"});
  session.sendKeys({"Enter"});
  std::this_thread::sleep_for(std::chrono::seconds(1));
  session.sendKeys({"C-F6"});

  std::filesystem::path picture, recipe;
  ASSERT_TRUE(findKept(picture, recipe)) << session.capture();
  EXPECT_TRUE(eventually([&] {
    return session.capture().find("saved " + picture.filename().string() + " and .sh in ") !=
           std::string::npos;
  })) << session.capture();
  // Esc saves the form and returns to the pictures, whose restart discards the keys typed
  // during its six seconds; an Esc after that leaves.
  EXPECT_TRUE(eventually([&] {
    session.sendKeys({"Escape"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return session.capture().find("status 0") != std::string::npos;
  })) << session.capture();

  const std::string script = readFileBytes(recipe);
  EXPECT_NE(script.find("--no-graphics"), std::string::npos) << script;
  EXPECT_NE(script.find("=F1"), std::string::npos) << script;
  expectReplayDrawsTheSame(picture, recipe, pictures());
}

}  // namespace
}  // namespace pluvaro::testing
