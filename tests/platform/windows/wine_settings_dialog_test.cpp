// pluvaro.scr /c under wine, the settings dialog driven by xdotool as a user drives it with the
// keyboard: OK writes the bytes that pluvaro-sim's settings form writes for the same values and
// the next /s shows them; Cancel, Esc and the close box leave the file as it was; a file with
// values the form does not take opens showing them and saying so, and OK refuses them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>

#include "platform/shared/picture/picture_layout.hpp"
#include "support/config_bytes.hpp"
#include "wine_desktop.hpp"

namespace pluvaro::testing {
namespace {

using namespace std::chrono_literals;

const std::string dialogTitle = "Pluvaro \xE2\x80\x94 Instellingen";
const std::string registryKey = "HKCU\\Software\\Pluvaro";

std::filesystem::path saverSettings(const WineDesktop& desktop) {
  return desktop.appData() / "Pluvaro" / "pluvaro.cfg";
}

// The settings dialog of pluvaro.scr /c, open on the saver's settings.
class SettingsDialogRun {
 public:
  SettingsDialogRun(WineDesktop& desktop, const std::filesystem::path& scratch,
                    const std::string& argument = "/c")
      : desktop_(desktop), scratch_(scratch) {
    process_ = desktop.start(windowsBuildFile("apps/windows/pluvaro.scr"), {argument}, scratch,
                             scratch / "dialog.log");
    window_ = desktop.findWindow(dialogTitle);
  }
  const std::optional<std::string>& window() const { return window_; }
  ChildProcess& process() { return *process_; }
  std::string log() const { return readFileBytes(scratch_ / "dialog.log"); }

  // Types `keys` (xdotool's names) into the dialog, one at a time.
  void type(const std::vector<std::string>& keys) {
    desktop_.display().run({"xdotool", "windowfocus", "--sync", *window_});
    for (const std::string& key : keys) {
      desktop_.display().run({"xdotool", "key", key});
      std::this_thread::sleep_for(300ms);
    }
  }

  // The controls of the window titled `title` as dialog_text reads them: each control's number
  // with its text (and a button's check), nothing when there is no such window.
  std::map<int, std::string> controls(const std::string& title) {
    const std::filesystem::path output = scratch_ / "controls";
    std::filesystem::remove(output);
    const std::unique_ptr<ChildProcess> reader =
        desktop_.start(windowsBuildFile("tests/platform/windows/programs/dialog_text.exe"), {title},
                       scratch_, scratch_ / "reader.log", output);
    std::map<int, std::string> read;
    if (reader->waitFor(20s) != 0) return read;
    std::istringstream lines(readFileBytes(output));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::size_t tab = line.find('\t');
      if (tab != std::string::npos) read[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return read;
  }

 private:
  WineDesktop& desktop_;
  std::filesystem::path scratch_;
  std::unique_ptr<ChildProcess> process_;
  std::optional<std::string> window_;
};

// The controls' numbers (src/platform/devices/windows/settings_dialog_controls.hpp).
enum Control {
  modeBox = 102,
  fieldsBox = 104,
  grainBox = 107,
  delayBox = 110,
  borderBox = 112,
  colourBox = 114,
  introBox = 117,
  atRandomBox = 118,
  noticeLine = 119,
};

// What dialog_text tells of the window itself: whether it takes input, and its owner.
constexpr int takesInput = -1, owner = -2;

// A message box's text (control 65535, the static text of every message box).
constexpr int messageText = 0xFFFF;

TEST(WineSettingsDialog, OkWritesTheFormsBytesAndTheNextSaverShowsThem) {
  WineDesktop desktop(1280, 960);
  desktop.setRegistryDword(registryKey, "BeginAtRandom", std::nullopt);  // as before any choice
  TempDir scratch, simulated;
  std::filesystem::create_directories(saverSettings(desktop).parent_path());
  writeFileBytes(saverSettings(desktop), quietConfigFile());
  SettingsDialogRun dialog(desktop, scratch.path());
  ASSERT_TRUE(dialog.window()) << dialog.log();
  std::this_thread::sleep_for(1s);
  std::map<int, std::string> shown = dialog.controls(dialogTitle);
  EXPECT_EQ(shown[modeBox], "12: 640 \xC3\x97 480, 16 kleuren");
  EXPECT_EQ(shown[fieldsBox], "1");
  EXPECT_EQ(shown[borderBox], "&Border tekenen\t0");
  EXPECT_EQ(shown[introBox], "&Intro scherm tonen\t0");
  EXPECT_EQ(shown[noticeLine], "");

  // Mode 13 (the last), 5 fields, the grain one up by its spin button, the border on in colour 4,
  // the saver beginning at the first picture.
  dialog.type({"alt+s", "End", "alt+h", "5", "alt+m", "Up", "alt+b", "alt+k", "4", "alt+w"});
  shown = dialog.controls(dialogTitle);
  EXPECT_EQ(shown[grainBox], "3");
  dialog.type({"Return"});
  ASSERT_EQ(dialog.process().waitFor(20s), 0) << dialog.log();

  writeFileBytes(simulated / "pluvaro.cfg", quietConfigFile());
  const RunResult sim =
      runSim(simulated.path(),
             {"--key", "2=F1",      "--type", "3=13",  "--key", "3.1=Enter", "--type", "3.2=5",
              "--key", "3.3=Enter", "--type", "3.4=3", "--key", "3.5=Enter", "--type", "3.6=0",
              "--key", "3.7=Enter", "--type", "3.8=J", "--key", "3.9=Enter", "--type", "4=4",
              "--key", "4.1=Enter", "--type", "4.2=N", "--key", "4.3=Enter", "--key",  "5=Esc",
              "--key", "7=Esc"});
  ASSERT_EQ(sim.exitStatus, 0) << sim.err;
  EXPECT_EQ(readFileBytes(simulated / "pluvaro.cfg"),
            configFile(" 13", " 5", " 3", " 0", "J", " 4", "N"));
  EXPECT_EQ(readFileBytes(saverSettings(desktop)), readFileBytes(simulated / "pluvaro.cfg"));
  EXPECT_EQ(desktop.registryValue(registryKey, "BeginAtRandom"), "0x0");

  // The saver's first picture: mode 13, framed in colour 4 (the 320 x 200 picture's outlines on
  // its rows 7 to 9, where mode 12's would lie further down).
  const std::unique_ptr<ChildProcess> saver = desktop.start(
      windowsBuildFile("apps/windows/pluvaro.scr"), {"/s"}, scratch.path(), scratch / "saver.log");
  ASSERT_TRUE(desktop.findWindow("Pluvaro")) << readFileBytes(scratch / "saver.log");
  const PicturePlace place = placeFilling(320, 200, 1280, 960);
  const int x = place.left + placedEdge(160, 320, place.width);
  const int y = place.top + placedEdge(8, 200, place.height);
  std::optional<Colour> framed;
  EXPECT_TRUE(eventually(
      [&] {
        const std::optional<Screenshot> shot = desktop.display().screenshot();
        framed = shot ? std::optional(shot->at(x, y)) : std::nullopt;
        return framed == Colour{170, 0, 0};
      },
      20s))
      << "the frame's place shows " << (framed ? std::to_string(framed->red) : "nothing");
  desktop.display().run({"xdotool", "key", "a"});
  EXPECT_EQ(saver->waitFor(10s), 0);
}

TEST(WineSettingsDialog, CancelEscAndTheCloseBoxChangeNothing) {
  const std::string kept = configFile(" 9", " 5", " 1", " .5", "j", " 3", "Jxy") + "tail";
  for (const char* leave : {"Escape", "alt+a", "alt+F4"}) {
    SCOPED_TRACE(leave);
    WineDesktop desktop;
    TempDir scratch;
    std::filesystem::create_directories(saverSettings(desktop).parent_path());
    writeFileBytes(saverSettings(desktop), kept);
    const std::optional<std::string> atRandom = desktop.registryValue(registryKey, "BeginAtRandom");
    SettingsDialogRun dialog(desktop, scratch.path());
    ASSERT_TRUE(dialog.window()) << dialog.log();
    std::this_thread::sleep_for(1s);
    const std::map<int, std::string> shown = dialog.controls(dialogTitle);
    EXPECT_EQ(shown.at(modeBox), "9: 640 \xC3\x97 350, 16 kleuren");
    EXPECT_EQ(shown.at(delayBox), "0.5");
    EXPECT_EQ(shown.at(borderBox), "&Border tekenen\t1");
    dialog.type({"alt+h", "7", "alt+b", "alt+w", leave});
    EXPECT_EQ(dialog.process().waitFor(20s), 0) << dialog.log();
    EXPECT_EQ(readFileBytes(saverSettings(desktop)), kept);
    EXPECT_EQ(desktop.registryValue(registryKey, "BeginAtRandom"), atRandom);
  }
}

TEST(WineSettingsDialog, AFileWithValuesTheFormRefusesSaysSoAndOkRefusesThem) {
  WineDesktop desktop;
  TempDir scratch;
  const std::string refused = configFile(" 14", " 21", " 2", " 0", "N", " 0", "N");
  std::filesystem::create_directories(saverSettings(desktop).parent_path());
  writeFileBytes(saverSettings(desktop), refused);
  SettingsDialogRun dialog(desktop, scratch.path());
  ASSERT_TRUE(dialog.window()) << dialog.log();
  std::this_thread::sleep_for(1s);
  std::map<int, std::string> shown = dialog.controls(dialogTitle);
  EXPECT_EQ(shown[modeBox], "14: geen schermmodus van Pluvaro");
  EXPECT_EQ(shown[fieldsBox], "21");
  EXPECT_EQ(shown[colourBox], "0");
  EXPECT_EQ(shown[noticeLine],
            "pluvaro.cfg bevat wat het instellingenscherm niet aanneemt: schermmodus 14, "
            "hoeveelheid pixelvelden 21 en kleur border 0. Kies andere waarden voor OK.");

  // OK names the first value it does not take and leaves the dialog open; so with the mode
  // chosen, for the next.
  dialog.type({"Return"});
  ASSERT_TRUE(desktop.findWindow("Pluvaro"));
  EXPECT_TRUE(eventually(
      [&] {
        return dialog.controls("Pluvaro")[messageText] ==
               "Schermmodus: kies 7 tot en met 13 (niet 14).";
      },
      10s))
      << dialog.controls("Pluvaro")[messageText];
  desktop.display().run({"xdotool", "key", "Return"});
  std::this_thread::sleep_for(1s);
  dialog.type({"alt+s", "End", "Return"});
  EXPECT_TRUE(eventually(
      [&] {
        return dialog.controls("Pluvaro")[messageText] ==
               "Hoeveelheid pixelvelden: kies 1 tot en met 20 (niet 21).";
      },
      10s))
      << dialog.controls("Pluvaro")[messageText];
  desktop.display().run({"xdotool", "key", "Return"});
  std::this_thread::sleep_for(1s);
  EXPECT_TRUE(dialog.process().running());
  dialog.type({"Escape"});
  EXPECT_EQ(dialog.process().waitFor(20s), 0) << dialog.log();
  EXPECT_EQ(readFileBytes(saverSettings(desktop)), refused);
}

TEST(WineSettingsDialog, WithoutAFileItShowsTheDefaultsAndOkWritesTheDefaultFile) {
  WineDesktop desktop;
  TempDir scratch;
  const std::filesystem::path folder = desktop.appData() / "Pluvaro";
  std::filesystem::remove_all(folder);
  SettingsDialogRun dialog(desktop, scratch.path());
  ASSERT_TRUE(dialog.window()) << dialog.log();
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(std::filesystem::exists(folder / "pluvaro.cfg"));
  std::map<int, std::string> shown = dialog.controls(dialogTitle);
  EXPECT_EQ(shown[modeBox], "12: 640 \xC3\x97 480, 16 kleuren");
  EXPECT_EQ(shown[introBox], "&Intro scherm tonen\t1");
  dialog.type({"Return"});
  EXPECT_EQ(dialog.process().waitFor(20s), 0) << dialog.log();
  EXPECT_EQ(readFileBytes(folder / "pluvaro.cfg"), defaultConfigFile());
  EXPECT_FALSE(std::filesystem::exists(scratch / "pluvaro.cfg"));
}

// /c:HWND, as the Screen Saver Settings dialog starts it: owned by that window, which takes no
// input until the dialog has closed.
TEST(WineSettingsDialog, GivenAWindowItIsModalToIt) {
  WineDesktop desktop;
  TempDir scratch;
  const std::unique_ptr<ChildProcess> parent =
      desktop.start(windowsBuildFile("tests/platform/windows/programs/preview_parent.exe"), {},
                    scratch.path(), scratch / "parent.log", scratch / "handle");
  std::string handle;
  ASSERT_TRUE(eventually(
      [&] {
        handle = readFileBytes(scratch / "handle");
        return handle.find('\n') != std::string::npos;
      },
      20s))
      << readFileBytes(scratch / "parent.log");
  handle = handle.substr(0, handle.find_first_of("\r\n"));
  SettingsDialogRun dialog(desktop, scratch.path(), "/c:" + handle);
  ASSERT_TRUE(dialog.window()) << dialog.log();
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(dialog.controls(dialogTitle)[owner], handle);
  EXPECT_EQ(dialog.controls("Preview parent")[takesInput], "0");
  dialog.type({"Escape"});
  EXPECT_EQ(dialog.process().waitFor(20s), 0) << dialog.log();
  EXPECT_EQ(dialog.controls("Preview parent")[takesInput], "1");
  writeFileBytes(scratch / "close", "");
  EXPECT_EQ(parent->waitFor(10s), 0);
}

// The dialog at 96 and at 192 dots per inch (wine's LogPixels, the DPI of its one monitor): its
// dialog units follow the message font, so the whole dialog grows with it, centred.
TEST(WineSettingsDialog, ItGrowsWithTheDisplaysDpiCentred) {
  const std::string desktopKey = "HKCU\\Control Panel\\Desktop";
  std::vector<Rectangle> sizes;
  for (const char* dpi : {"", "192"}) {
    SCOPED_TRACE(dpi);
    WineDesktop desktop;
    TempDir scratch;
    if (*dpi != '\0') {
      ASSERT_EQ(
          desktop.run("reg",
                      {"add", desktopKey, "/v", "LogPixels", "/t", "REG_DWORD", "/d", dpi, "/f"},
                      scratch.path()),
          0);
    }
    SettingsDialogRun dialog(desktop, scratch.path());
    const std::optional<Rectangle> place =
        dialog.window() ? desktop.display().windowRectangle(*dialog.window()) : std::nullopt;
    dialog.type({"Escape"});
    EXPECT_EQ(dialog.process().waitFor(20s), 0) << dialog.log();
    if (*dpi != '\0') {
      // Back to the prefix's own, saved before the next test's wine starts.
      EXPECT_EQ(desktop.run("reg", {"delete", desktopKey, "/v", "LogPixels", "/f"}, scratch.path()),
                0);
      desktop.waitForAllPrograms();
    }
    ASSERT_TRUE(place) << dialog.log();
    // Centred on the screen of 1024 x 768, give or take its frame.
    EXPECT_NEAR(place->left + place->width / 2.0, 512, 30);
    EXPECT_NEAR(place->top + place->height / 2.0, 384, 30);
    sizes.push_back(*place);
  }
  EXPECT_NEAR(static_cast<double>(sizes[1].width) / sizes[0].width, 2.0, 0.25);
  EXPECT_NEAR(static_cast<double>(sizes[1].height) / sizes[0].height, 2.0, 0.25);
}

}  // namespace
}  // namespace pluvaro::testing
