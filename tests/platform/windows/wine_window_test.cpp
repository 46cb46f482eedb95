// pluvaro.exe under wine, typed into with xdotool: the program gets the keys (and writes the same
// pluvaro.cfg as pluvaro-sim given them), the window keeps its own; full screen at sizes that are
// not a whole multiple of the picture, the form and the picture after it are laid out exactly
// and are pluvaro-sim's at those moments;
// pluvaro.exe without --dir is that window on the saver's settings in %APPDATA%\Pluvaro.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include "laid_out_screen.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "simulated_moment.hpp"
#include "support/config_bytes.hpp"
#include "support/powershell_string.hpp"
#include "wine_desktop.hpp"

namespace pluvaro::testing {
namespace {

using namespace std::chrono_literals;

// Gives the window the keyboard and types `keys` (xdotool's key names) into it, `pause` apart.
void typeInto(WineDesktop& desktop, const std::string& window, const std::vector<std::string>& keys,
              std::chrono::milliseconds pause = 600ms) {
  desktop.display().run({"xdotool", "windowfocus", "--sync", window});
  for (const std::string& key : keys) {
    desktop.display().run({"xdotool", "key", key});
    std::this_thread::sleep_for(pause);
  }
}

// The --dir of pluvaro.exe for `folder`: wine shows the root of the file system as drive Z:.
std::vector<std::string> dirOption(const std::filesystem::path& folder) {
  std::string path = "Z:" + folder.string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return {"--dir", path};
}

TEST(WineWindow, KeysReachTheProgramAndTheWindowKeepsItsOwn) {
  WineDesktop desktop;
  TempDir scratch, run, simulated;
  const std::unique_ptr<ChildProcess> window =
      desktop.start(windowsBuildFile("apps/windows/pluvaro.exe"), dirOption(run.path()),
                    scratch.path(), scratch / "window.log");
  const std::optional<std::string> id = desktop.findWindow("Pluvaro \xE2\x80\x94 1 pass/ms");
  ASSERT_TRUE(id) << readFileBytes(scratch / "window.log");
  // A first start: the title screen, dismissed; the settings form, the screen mode set to 13.
  std::this_thread::sleep_for(2s);
  typeInto(desktop, *id, {"space"}, 2s);
  typeInto(desktop, *id, {"F1"}, 2s);
  typeInto(desktop, *id, {"1", "3", "Return", "Escape"}, 1s);
  // Ctrl+F12 makes the emulated PC faster and says so in the title, Ctrl+F5 keeps the picture in
  // the Pictures folder, Alt+Enter makes the window full screen: the program sees none of them.
  typeInto(desktop, *id, {"ctrl+F12"});
  EXPECT_TRUE(desktop.findWindow("Pluvaro \xE2\x80\x94 2 pass/ms"));
  const std::filesystem::path pictures = desktop.appData().parent_path().parent_path() / "Pictures";
  typeInto(desktop, *id, {"ctrl+F5"});
  std::filesystem::path kept;
  EXPECT_TRUE(eventually(
      [&] {
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(pictures, error)) {
          if (file.path().extension() == ".png") kept = file.path();
        }
        return !kept.empty();
      },
      10s))
      << "nothing in " << pictures;
  if (!kept.empty()) {
    const Result<PalettePicture> picture = readPalettePng(kept);
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(picture->width, 320);  // mode 13
    EXPECT_EQ(picture->height, 200);
  }
  typeInto(desktop, *id, {"alt+Return"}, 2s);
  const std::optional<Rectangle> place = desktop.display().windowRectangle(*id);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->width, 1024);
  EXPECT_EQ(place->height, 768);
  typeInto(desktop, *id, {"Escape"});
  ASSERT_EQ(window->waitFor(20s), 0) << readFileBytes(scratch / "window.log");

  const RunResult sim =
      runSim(simulated.path(), {"--key", "2=Space", "--key", "4=F1", "--key", "6=1", "--key",
                                "6.1=3", "--key", "6.2=Enter", "--key", "7=Esc", "--key", "9=Esc"});
  ASSERT_EQ(sim.exitStatus, 0) << sim.err;
  EXPECT_EQ(readFileBytes(simulated / "pluvaro.cfg"),
            configFile(" 13", " 1", " 2", " 0", "N", " 1", "J"));
  EXPECT_EQ(readFileBytes(run / "pluvaro.cfg"), readFileBytes(simulated / "pluvaro.cfg"));
}

// What a PowerShell recipe runs, read as PowerShell reads it: the pluvaro-sim.exe it names, the
// settings bytes it writes and the words it runs pluvaro-sim with, its folder $work being
// `work`. Empty where the script does not read as a recipe.
struct PowerShellRecipe {
  std::string simulator;
  std::string settings;
  std::vector<std::string> arguments;
};
PowerShellRecipe readPowerShellRecipe(const std::string& script,
                                      const std::filesystem::path& work) {
  PowerShellRecipe recipe;
  const auto stringAfter = [&](const std::string& start) -> std::optional<PowerShellString> {
    const std::size_t at = script.find(start);
    if (at == std::string::npos) return std::nullopt;
    return readPowerShellString(script, at + start.size());
  };
  const std::optional<PowerShellString> simulator = stringAfter("$sim = ");
  const std::optional<PowerShellString> picture = stringAfter("$picture = ");
  if (!simulator || !picture) return recipe;
  recipe.simulator = simulator->text;
  std::smatch bytes;
  if (std::regex_search(script, bytes, std::regex(R"(\[byte\[\]\]@\(([0-9,]*)\))"))) {
    std::istringstream list(bytes[1].str());
    for (std::string number; std::getline(list, number, ',');) {
      recipe.settings += static_cast<char>(std::stoi(number));
    }
  }
  // Quoted words, $work, and the shot's ('T=' + [IO.Path]::Combine($work, $picture)).
  const std::string shot = " + [IO.Path]::Combine($work, $picture))";
  std::size_t at = script.find("& $sim ");
  if (at == std::string::npos) return recipe;
  for (at += 7; at < script.size() && script.compare(at, 5, "@args") != 0;) {
    if (script[at] == ' ' || script[at] == '`' || script[at] == '\n') {
      ++at;
    } else if (script.compare(at, 5, "$work") == 0) {
      recipe.arguments.push_back(work.string());
      at += 5;
    } else if (script[at] == '(') {
      const std::optional<PowerShellString> time = readPowerShellString(script, at + 1);
      if (!time || script.compare(time->end, shot.size(), shot) != 0) return {};
      recipe.arguments.push_back(time->text + (work / picture->text).string());
      at = time->end + shot.size();
    } else if (const std::optional<PowerShellString> word = readPowerShellString(script, at)) {
      recipe.arguments.push_back(word->text);
      at = word->end;
    } else {
      return {};
    }
  }
  return recipe;
}

// The recipes (.ps1) in the Pictures folder of the prefix.
std::vector<std::filesystem::path> keptRecipes(WineDesktop& desktop) {
  const std::filesystem::path pictures = desktop.appData().parent_path().parent_path() / "Pictures";
  std::vector<std::filesystem::path> recipes;
  std::error_code error;
  for (const auto& file : std::filesystem::directory_iterator(pictures, error)) {
    if (file.path().extension() == ".ps1") recipes.push_back(file.path());
  }
  return recipes;
}

// The session so far as Ctrl+F6 keeps its recipe now, for pluvaro-sim to run again, and the
// moment of the picture it keeps (seconds since the start).
struct KeptSession {
  SimulatedSession session;
  double moment = 0;
};
std::optional<KeptSession> keepTheSession(WineDesktop& desktop, const std::string& window) {
  const std::vector<std::filesystem::path> before = keptRecipes(desktop);
  typeInto(desktop, window, {"ctrl+F6"}, 0ms);
  std::filesystem::path script;
  eventually(
      [&] {
        for (const std::filesystem::path& recipe : keptRecipes(desktop)) {
          if (std::ranges::find(before, recipe) == before.end()) script = recipe;
        }
        return !script.empty();
      },
      10s);
  if (script.empty()) return std::nullopt;
  // Its words but the folder, the shot and the end, which the comparison gives its own.
  const std::string text = readFileBytes(script).substr(3);
  const PowerShellRecipe recipe = readPowerShellRecipe(text, "/nonexistent");
  KeptSession kept;
  // A recipe without the bytes of pluvaro.cfg is of a first start.
  if (text.find("[byte[]]@(") != std::string::npos) kept.session.settings = recipe.settings;
  const std::vector<std::string>& words = recipe.arguments;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i + 1 < words.size() && (words[i] == "--dir" || words[i] == "--until")) {
      ++i;
    } else if (i + 1 < words.size() && words[i] == "--shot") {
      kept.moment = std::stod(words[++i]);
    } else {
      kept.session.arguments.push_back(words[i]);
    }
  }
  // Gone from the prefix's Pictures folder with the picture kept beside it, once that is there,
  // so that the later tests find only their own.
  std::filesystem::path picture = script;
  picture.replace_extension(".png");
  eventually([&] { return std::filesystem::exists(picture); }, 10s);
  std::error_code ignored;
  std::filesystem::remove(picture, ignored);
  std::filesystem::remove(script, ignored);
  if (kept.moment <= 0) return std::nullopt;
  return kept;
}

// Full screen at sizes that are not a whole multiple of the picture: while the settings form
// shows and once it has given way to the picture again, every screen pixel is where the one
// mapping of picture to screen puts it (rows that the form left behind would stay as thin
// lines), and the picture is pluvaro-sim's at that moment of the same session, which Ctrl+F6
// keeps right after the screenshots: its recipe names the keys' moments and its own.
TEST(WineWindow, AfterTheSettingsFormEveryScreenPixelShowsThePictureWhereTheMappingPutsIt) {
  for (const auto& [width, height] : {std::pair{1920, 1080}, {1366, 768}, {1001, 757}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    WineDesktop desktop(width, height);
    TempDir scratch, run;
    const std::unique_ptr<ChildProcess> window =
        desktop.start(windowsBuildFile("apps/windows/pluvaro.exe"), dirOption(run.path()),
                      scratch.path(), scratch / "window.log");
    const std::optional<std::string> id = desktop.findWindow("Pluvaro \xE2\x80\x94 1 pass/ms");
    ASSERT_TRUE(id) << readFileBytes(scratch / "window.log");
    const Rectangle screen{0, 0, width, height};
    const PicturePlace place = placeFilling(640, 480, width, height);
    // Full screen; the title screen left, the form opened.
    std::this_thread::sleep_for(2s);
    typeInto(desktop, *id, {"alt+Return", "space", "F1"}, 3s);
    const std::optional<Screenshot> onTheForm = desktop.display().screenshot();
    const auto formTaken = std::chrono::steady_clock::now();
    ASSERT_TRUE(onTheForm);
    // Esc saves and leaves it: the screen is cleared, and a second later the picture begins.
    typeInto(desktop, *id, {"Escape"}, 4s);
    const std::optional<Screenshot> afterTheForm = desktop.display().screenshot();
    ASSERT_TRUE(afterTheForm);
    // The session so far, kept once both are taken (its note in full screen would stand over a
    // later screenshot).
    const double sinceTheForm =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - formTaken).count();
    const std::optional<KeptSession> kept = keepTheSession(desktop, *id);
    ASSERT_TRUE(kept) << "no recipe kept";
    EXPECT_EQ(notLaidOut(*onTheForm, screen, place), std::nullopt) << "on the form";
    EXPECT_EQ(notLaidOut(*afterTheForm, screen, place), std::nullopt) << "after the form";
    // Each the picture that pluvaro-sim shows at about its moment: the form's as far before the
    // recipe's as the screenshots came before Ctrl+F6, the other at most three seconds before.
    const std::vector<Colour> form = laidOutPicture(*onTheForm, screen, place);
    EXPECT_EQ(notSimulatedBetween(form, kept->session, kept->moment - sinceTheForm - 1.5,
                                  kept->moment - sinceTheForm + 0.5),
              std::nullopt)
        << "on the form";
    const std::vector<Colour> after = laidOutPicture(*afterTheForm, screen, place);
    EXPECT_EQ(notSimulatedBetween(after, kept->session, kept->moment - 3, kept->moment + 0.02),
              std::nullopt)
        << "after the form";
    EXPECT_LT(litShare(after), litShare(form) / 2) << "the form still shows";
    typeInto(desktop, *id, {"Escape"});
    EXPECT_EQ(window->waitFor(20s), 0) << readFileBytes(scratch / "window.log");
  }
}

// The Linux window's options: --begin 3 shows the sequence from picture 3 and names it in the
// title, --fullscreen covers the screen, --speed 1/2 runs the emulated PC at half the pace; what
// shows is pluvaro-sim's screen at that moment of a session from power-on, which the recipe names.
TEST(WineWindow, BeginFullscreenAndSpeedAsTheLinuxWindowTakesThem) {
  WineDesktop desktop;
  TempDir scratch, run;
  writeFileBytes(run / "pluvaro.cfg", quietConfigFile(" 12", " 20", " 10"));
  std::vector<std::string> arguments = dirOption(run.path());
  arguments.insert(arguments.end(), {"--begin", "3", "--fullscreen", "--speed", "1/2"});
  const std::unique_ptr<ChildProcess> window =
      desktop.start(windowsBuildFile("apps/windows/pluvaro.exe"), arguments, scratch.path(),
                    scratch / "window.log");
  const std::optional<std::string> id =
      desktop.findWindow("Pluvaro \xE2\x80\x94 picture 3 (--begin 3)");
  ASSERT_TRUE(id) << readFileBytes(scratch / "window.log");
  // In full screen the title's words stand over the picture for ten seconds, and must leave no
  // trace when they go.
  std::this_thread::sleep_for(11s);
  const std::optional<Rectangle> place = desktop.display().windowRectangle(*id);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->width, 1024);
  EXPECT_EQ(place->height, 768);
  const std::optional<Screenshot> shot = desktop.display().screenshot();
  ASSERT_TRUE(shot);
  const std::optional<KeptSession> kept = keepTheSession(desktop, *id);
  ASSERT_TRUE(kept) << "no recipe kept";
  const std::vector<std::string>& words = kept->session.arguments;
  const auto cost = std::ranges::find(words, "--cost-us");
  ASSERT_LT(cost + 1, words.end());
  EXPECT_EQ(cost[1], "2000") << "not at half the default speed";
  const Rectangle screen{0, 0, 1024, 768};
  const PicturePlace layout = placeFilling(640, 480, screen.width, screen.height);
  EXPECT_EQ(notSimulatedBetween(laidOutPicture(*shot, screen, layout), kept->session,
                                kept->moment - 3, kept->moment + 0.02),
            std::nullopt);
  typeInto(desktop, *id, {"Escape"});
  EXPECT_EQ(window->waitFor(20s), 0) << readFileBytes(scratch / "window.log");
}

// The Windows name of a file outside the prefix: Z: is the root of the Linux file system.
std::string windowsPath(const std::filesystem::path& file) {
  std::string path = "Z:" + file.string();
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// pluvaro.exe, installed in a folder whose name holds ' and the typographic single quotes that
// PowerShell also ends a string at, keeps a recipe whose words PowerShell reads back as the
// pluvaro-sim.exe beside it and a command line that draws the kept picture again.
TEST(WineWindow, CtrlF6KeepsAPowerShellRecipeThatDrawsThePictureAgain) {
  WineDesktop desktop;
  TempDir scratch, run, replay;
  const std::filesystem::path installed =
      scratch / "Bob\u2019s apps'x\u2019;Start-Process calc;\u2018\u201a\u201b";
  std::filesystem::create_directories(installed);
  for (const char* program : {"pluvaro.exe", "pluvaro-sim.exe"}) {
    std::filesystem::copy_file(windowsBuildFile(std::string("apps/windows/") + program),
                               installed / program);
  }
  const std::filesystem::path pictures = desktop.appData().parent_path().parent_path() / "Pictures";
  writeFileBytes(run / "pluvaro.cfg", quietConfigFile(" 13", " 5", " 3"));
  const std::unique_ptr<ChildProcess> window = desktop.start(
      installed / "pluvaro.exe", dirOption(run.path()), scratch.path(), scratch / "window.log");
  const std::optional<std::string> id = desktop.findWindow("Pluvaro \xE2\x80\x94 1 pass/ms");
  ASSERT_TRUE(id) << readFileBytes(scratch / "window.log");
  std::this_thread::sleep_for(2s);
  typeInto(desktop, *id, {"ctrl+F12"}, 2s);
  typeInto(desktop, *id, {"ctrl+F6"}, 1s);
  std::filesystem::path script;
  ASSERT_TRUE(eventually(
      [&] {
        std::error_code error;
        for (const auto& file : std::filesystem::directory_iterator(pictures, error)) {
          if (file.path().extension() == ".ps1") script = file.path();
        }
        return !script.empty();
      },
      10s))
      << "no recipe in " << pictures;
  typeInto(desktop, *id, {"Escape"});
  EXPECT_EQ(window->waitFor(20s), 0) << readFileBytes(scratch / "window.log");

  // The script is UTF-8 with its byte-order mark, which Windows PowerShell needs for the name.
  const std::string text = readFileBytes(script);
  ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
  const PowerShellRecipe recipe = readPowerShellRecipe(text.substr(3), replay.path());
  EXPECT_EQ(recipe.simulator, windowsPath(installed / "pluvaro-sim.exe")) << text;
  EXPECT_EQ(recipe.settings, quietConfigFile(" 13", " 5", " 3"));
  ASSERT_FALSE(recipe.arguments.empty()) << text;
  writeFileBytes(replay / "pluvaro.cfg", recipe.settings);
  const RunResult sim = runProcess(PLUVARO_SIM_PATH, recipe.arguments);
  ASSERT_EQ(sim.exitStatus, 0) << sim.err;
  std::filesystem::path kept = script;
  kept.replace_extension(".png");
  const Result<PalettePicture> original = readPalettePng(kept);
  const Result<PalettePicture> replayed = readPalettePng(replay / kept.filename());
  ASSERT_TRUE(original.ok()) << original.error();
  ASSERT_TRUE(replayed.ok()) << replayed.error();
  EXPECT_TRUE(original->indices == replayed->indices) << "the replay differs from " << kept;
  EXPECT_EQ(original->palette, replayed->palette);
}

TEST(WineWindow, TheWindowShowsPluvarosIcon) {
  const Result<PalettePicture> icon = readPalettePng(PLUVARO_ICON_32_PATH);
  ASSERT_TRUE(icon.ok()) << icon.error();
  std::vector<std::uint32_t> expected = {32, 32};
  for (const std::uint8_t index : icon->indices) {
    const Rgb colour = icon->palette[index];
    expected.push_back(0xff000000u | static_cast<std::uint32_t>(colour.red) << 16 |
                       static_cast<std::uint32_t>(colour.green) << 8 | colour.blue);
  }
  WineDesktop desktop;
  TempDir scratch;
  const std::unique_ptr<ChildProcess> window = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.exe"), {}, scratch.path(), scratch / "window.log");
  const std::optional<std::string> id = desktop.findWindow("Pluvaro");
  ASSERT_TRUE(id) << readFileBytes(scratch / "window.log");
  // Wine announces the icon's 32-pixel image first.
  std::vector<std::uint32_t> shown = desktop.display().cardinalProperty(*id, "_NET_WM_ICON");
  ASSERT_GE(shown.size(), expected.size()) << "no 32 x 32 _NET_WM_ICON";
  shown.resize(expected.size());
  EXPECT_TRUE(shown == expected) << "the icon's pixels differ from " << PLUVARO_ICON_32_PATH;
}

TEST(WineWindow, WithoutDirTheWindowIsOnTheSaversSettingsInAppData) {
  WineDesktop desktop;
  TempDir scratch;
  const std::filesystem::path folder = desktop.appData() / "Pluvaro";
  std::filesystem::remove_all(folder);
  const std::unique_ptr<ChildProcess> window = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.exe"), {}, scratch.path(), scratch / "window.log");
  const std::optional<std::string> id = desktop.findWindow("Pluvaro \xE2\x80\x94 1 pass/ms");
  ASSERT_TRUE(id) << readFileBytes(scratch / "window.log");
  EXPECT_TRUE(
      eventually([&] { return readFileBytes(folder / "pluvaro.cfg") == defaultConfigFile(); }));
  EXPECT_FALSE(std::filesystem::exists(scratch / "pluvaro.cfg"));
  // Space leaves the title screen; Esc, once the picture's restart has discarded the keys that
  // came before it, leaves the program.
  std::this_thread::sleep_for(1s);
  typeInto(desktop, *id, {"space"}, 3s);
  typeInto(desktop, *id, {"Escape"});
  EXPECT_EQ(window->waitFor(20s), 0) << readFileBytes(scratch / "window.log");
}

TEST(WineWindow, HelpAndAWrongArgumentAnswerInADialogAndTouchNoSettings) {
  struct Case {
    std::vector<std::string> arguments;
    int exitStatus;
  };
  for (const Case& c : {Case{{"--help"}, 0}, Case{{"--dri", "."}, 2}}) {
    SCOPED_TRACE(c.arguments[0]);
    WineDesktop desktop;
    TempDir scratch;
    std::filesystem::remove_all(desktop.appData() / "Pluvaro");
    const std::unique_ptr<ChildProcess> window =
        desktop.start(windowsBuildFile("apps/windows/pluvaro.exe"), c.arguments, scratch.path(),
                      scratch / "window.log");
    // The dialog (task dialog or message box) that says it, titled Pluvaro; Return closes it.
    const std::optional<std::string> id = desktop.findWindow("Pluvaro");
    ASSERT_TRUE(id) << readFileBytes(scratch / "window.log");
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(window->running()) << "no dialog to read";
    typeInto(desktop, *id, {"Return"});
    EXPECT_EQ(window->waitFor(10s), c.exitStatus) << readFileBytes(scratch / "window.log");
    EXPECT_FALSE(std::filesystem::exists(desktop.appData() / "Pluvaro"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "pluvaro.cfg"));
  }
}

}  // namespace
}  // namespace pluvaro::testing
