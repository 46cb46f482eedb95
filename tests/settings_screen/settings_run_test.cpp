// The settings screen in whole runs of pluvaro-sim: F1 opens it over a running picture, keys are
// typed at virtual times, and snapshots and the configuration file show what it did.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/shared/png/palette_png.hpp"
#include "support/sim_run.hpp"
#include "support/text_cells.hpp"

namespace pluvaro {
namespace {

using Records = std::array<std::string_view, 7>;

// Seven records of three characters with zero gap bytes, as the program writes a new file.
std::string configBytes(const Records& records) {
  std::string bytes;
  for (std::size_t i = 0; i < records.size(); ++i) {
    bytes += records[i];
    if (i + 1 < records.size()) bytes += '\0';
  }
  return bytes;
}

// Mode 12, three fields, grain 2, no delay, border off, border colour 4, no intro: the picture
// starts at once and F1 at 2 seconds opens the settings screen.
constexpr Records plainRecords{" 12", " 3 ", " 2 ", " 0 ", "N  ", " 4 ", "N  "};

class SettingsRunTest : public ::testing::Test {
 protected:
  void writeConfig(const Records& records) {
    testing::writeFileBytes(dir / "pluvaro.cfg", configBytes(records));
  }
  std::string config() const { return testing::readFileBytes(dir / "pluvaro.cfg"); }

  // Runs with F1 typed at 2 seconds, then `args`.
  void run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--key", "2=F1"});
    const testing::RunResult result = testing::runSim(dir.path(), args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
  }
  std::vector<std::string> shot(std::string_view time, const std::string& name) {
    return {"--shot", std::string(time) + "=" + (dir / name).string()};
  }
  PalettePicture picture(const std::string& name) {
    Result<PalettePicture> reading = readPalettePng(dir / name);
    EXPECT_TRUE(reading.ok()) << name << ": " << reading.error();
    return std::move(reading).valueOr(PalettePicture{});
  }
  static ::testing::AssertionResult shows(const PalettePicture& p, int row, int column,
                                          std::string_view text, int colour) {
    if (p.width != 640 || p.height != 480) {
      return ::testing::AssertionFailure()
             << "not the 640 x 480 form: " << p.width << " x " << p.height;
    }
    return testing::textShows(p, 16, row, column, text, static_cast<std::uint8_t>(colour));
  }
  static ::testing::AssertionResult markerOn(const PalettePicture& p, int row, int column) {
    if (p.width != 640 || p.height != 480) return ::testing::AssertionFailure() << "no form";
    return testing::cellShows(p, 16, row, column, 26, 11);
  }

  testing::TempDir dir;
};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(SettingsRunTest, F1OpensTheFormWhosePreviewStopsAfter20000Passes) {
  writeConfig(plainRecords);
  run(shot("2.5", "open.png") + shot("10", "running.png") + shot("25", "stopped.png") +
      shot("40", "later.png") + std::vector<std::string>{"--until", "41"});

  const PalettePicture open = picture("open.png");
  EXPECT_TRUE(shows(open, 4, 4, "Instellingen:", 11));
  EXPECT_TRUE(shows(open, 7, 7, "Schermmodus [7 tmt 13]:", 11));
  EXPECT_TRUE(shows(open, 7, 35, " 12 ", 11));
  EXPECT_TRUE(shows(open, 8, 49, " 3 ", 11));
  EXPECT_TRUE(shows(open, 9, 46, " 2 ", 11));
  EXPECT_TRUE(shows(open, 10, 50, " 0 ", 11));
  EXPECT_TRUE(shows(open, 11, 24, "N  ", 11));
  EXPECT_TRUE(shows(open, 12, 36, " 4 ", 11));
  EXPECT_TRUE(shows(open, 13, 30, "N  ", 11));
  EXPECT_TRUE(markerOn(open, 7, 31));
  EXPECT_TRUE(shows(open, 7, 32, "..", 11));
  EXPECT_TRUE(shows(open, 8, 46, "..", 3));
  EXPECT_TRUE(shows(open, 23, 7, "13. 320 x 200   256 kleuren.", 11));
  EXPECT_TRUE(shows(open, 27, 4, "esc = einde Instellingen", 3));
  ASSERT_EQ(open.width, 640);
  EXPECT_EQ(open.pixel(315, 179), 4);
  EXPECT_EQ(open.pixel(335, 187), 4);

  // The preview draws over the form in the colours 1 to 14 and stands still after 20000 passes.
  const PalettePicture running = picture("running.png");
  const PalettePicture stopped = picture("stopped.png");
  const PalettePicture later = picture("later.png");
  ASSERT_EQ(running.indices.size(), open.indices.size());
  ASSERT_EQ(stopped.indices.size(), open.indices.size());
  EXPECT_NE(running.indices, stopped.indices);
  EXPECT_EQ(stopped.indices, later.indices);
  int drawn = 0;
  for (std::size_t i = 0; i < open.indices.size(); ++i) {
    if (stopped.indices[i] == open.indices[i]) continue;
    ++drawn;
    EXPECT_GE(stopped.indices[i], 1);
    EXPECT_LE(stopped.indices[i], 14);
  }
  EXPECT_GT(drawn, 0);
  EXPECT_LE(drawn, 20000);
  // No key was handled: nothing was saved.
  EXPECT_EQ(config(), configBytes(plainRecords));
}

// Keys typed all at once wait in the key queue, which holds 64: of 62 ignored keys, "9", Enter
// (mode 9 taken), "5" and Enter for the field count, the last two are lost. Esc, typed later,
// saves what was taken.
TEST_F(SettingsRunTest, TheKeyQueueHoldsSixtyFourKeys) {
  writeConfig(plainRecords);
  std::vector<std::string> args;
  for (int i = 0; i < 62; ++i) args.insert(args.end(), {"--key", "3=Left"});
  args.insert(args.end(), {"--key", "3=9", "--key", "3=Enter", "--key", "3=5", "--key", "3=Enter",
                           "--key", "5=Esc", "--until", "6"});
  run(args);
  const std::string saved = config();
  ASSERT_EQ(saved.size(), 27u);
  EXPECT_EQ(saved.substr(0, 3), " 9 ") << "the 63rd and 64th keys were lost";
  EXPECT_EQ(saved.substr(4, 3), " 3 ") << "the 65th and 66th keys were kept";
}

TEST_F(SettingsRunTest, ThirteenInFieldOneGivesMode13WithoutTheHold) {
  writeConfig(plainRecords);
  run(std::vector<std::string>{"--type", "3=13", "--key", "3=Enter"} + shot("3.5", "form.png") +
      std::vector<std::string>{"--key", "4=Esc"} + shot("4.5", "pause.png") +
      shot("5.5", "drawing.png") + shot("8", "later.png") +
      std::vector<std::string>{"--until", "8"});

  const PalettePicture form = picture("form.png");
  EXPECT_TRUE(shows(form, 7, 35, " 13 ", 11));
  EXPECT_TRUE(shows(form, 7, 31, " ..", 3));
  EXPECT_TRUE(markerOn(form, 8, 45));

  // Mode 13 at once, the one-second pause on an empty screen, then drawing: no 5-second hold.
  const PalettePicture pause = picture("pause.png");
  ASSERT_EQ(pause.width, 320);
  ASSERT_EQ(pause.height, 200);
  for (std::uint8_t index : pause.indices) ASSERT_EQ(index, 0);
  const PalettePicture drawing = picture("drawing.png");
  ASSERT_EQ(drawing.width, 320);
  EXPECT_TRUE(std::any_of(drawing.indices.begin(), drawing.indices.end(),
                          [](std::uint8_t index) { return index != 0; }));
  // The colours run from 1 to 102.
  const PalettePicture later = picture("later.png");
  std::array<bool, 256> used{};
  for (std::uint8_t index : later.indices) used[index] = true;
  EXPECT_TRUE(used[1]);
  EXPECT_TRUE(used[102]);
  for (int colour = 103; colour < 256; ++colour)
    EXPECT_FALSE(used[static_cast<std::size_t>(colour)]);
  EXPECT_EQ(config().substr(0, 3), " 13");
}

TEST_F(SettingsRunTest, EnterOnAnEmptyFieldIsTakenOnlyAsADelayOfZero) {
  Records records = plainRecords;
  records[3] = " 5 ";
  writeConfig(records);
  // Fields 1, 2 and 3 keep the cursor, field 4 takes 0 and moves it to field 5, field 6 keeps it.
  run(std::vector<std::string>{"--key", "3=Enter", "--key", "3=Down", "--key", "3=Enter", "--key",
                               "3=Down", "--key", "3=Enter", "--key", "3=Down", "--key", "3=Enter",
                               "--key", "3=Down", "--key", "3=Enter"} +
      shot("4", "form.png") + std::vector<std::string>{"--key", "5=Esc", "--until", "6"});

  const PalettePicture form = picture("form.png");
  EXPECT_TRUE(markerOn(form, 12, 32));
  EXPECT_TRUE(shows(form, 12, 33, "..", 11));
  EXPECT_TRUE(shows(form, 10, 50, " 0 ", 11));
  for (const auto& [row, markerColumn] : {std::pair{7, 31}, {8, 45}, {9, 42}}) {
    EXPECT_FALSE(markerOn(form, row, markerColumn));
  }
  EXPECT_TRUE(shows(form, 7, 35, " 12 ", 11));
  EXPECT_TRUE(shows(form, 8, 49, " 3 ", 11));
  EXPECT_TRUE(shows(form, 9, 46, " 2 ", 11));
  EXPECT_TRUE(shows(form, 12, 36, " 4 ", 11));
  records[3] = " 0 ";
  EXPECT_EQ(config(), configBytes(records));
}

TEST_F(SettingsRunTest, AHalfDelayAndALowerCaseBorderFlag) {
  writeConfig(plainRecords);
  run(std::vector<std::string>{"--key", "3=Down", "--key", "3=Down", "--key", "3=Down", "--type",
                               "3=.5", "--key", "3=Enter", "--type", "3=j", "--key", "3=Enter"} +
      shot("4", "form.png") + std::vector<std::string>{"--key", "5=Esc", "--until", "6"});

  const PalettePicture form = picture("form.png");
  EXPECT_TRUE(shows(form, 10, 50, " .5 ", 11));
  EXPECT_TRUE(shows(form, 11, 24, "J  ", 11));
  EXPECT_TRUE(markerOn(form, 12, 32));
  const std::string file = config();
  EXPECT_EQ(file.substr(12, 3), "\x20\x2E\x35");
  EXPECT_EQ(file.substr(16, 3), "j  ");
}

TEST_F(SettingsRunTest, AThirdDigitIsDroppedAndBackspaceBlanksTheLastOne) {
  writeConfig(plainRecords);
  run(std::vector<std::string>{"--type", "3=113"} + shot("3.5", "full.png") +
      std::vector<std::string>{"--key", "4=Backspace"} + shot("4.5", "erased.png") +
      std::vector<std::string>{"--type", "5=0", "--key", "5=Enter"} + shot("5.5", "taken.png") +
      std::vector<std::string>{"--key", "6=Esc", "--until", "7"});

  const PalettePicture full = picture("full.png");
  EXPECT_TRUE(shows(full, 7, 31,
                    "\x1a"
                    "11  12 ",
                    11));
  const PalettePicture erased = picture("erased.png");
  EXPECT_TRUE(shows(erased, 7, 31,
                    "\x1a"
                    "1.",
                    11));
  const PalettePicture taken = picture("taken.png");
  EXPECT_TRUE(shows(taken, 7, 35, " 10 ", 11));
  EXPECT_EQ(config().substr(0, 3), " 10");
}

TEST_F(SettingsRunTest, UpFromTheFirstFieldAndDownFromTheLastWrapAround) {
  writeConfig(plainRecords);
  run(std::vector<std::string>{"--type", "3=9", "--key", "3=Up"} + shot("3.5", "up.png") +
      std::vector<std::string>{"--key", "4=Down"} + shot("4.5", "down.png") +
      std::vector<std::string>{"--key", "5=Esc", "--until", "6"});

  const PalettePicture up = picture("up.png");
  EXPECT_TRUE(markerOn(up, 13, 26));
  EXPECT_TRUE(shows(up, 13, 27, ".", 11));
  EXPECT_TRUE(shows(up, 7, 31, " ..", 3));  // the unconfirmed 9 is covered
  const PalettePicture down = picture("down.png");
  EXPECT_TRUE(markerOn(down, 7, 31));
  EXPECT_TRUE(shows(down, 13, 26, " .", 3));
  // Nothing was confirmed; Esc saved the settings as they were.
  EXPECT_EQ(config(), configBytes(plainRecords));
}

// F1, Tab and the left and right arrows do nothing, and the time-out still falls due 300 seconds
// after the screen opened: nothing is written, and the picture restarts in the configured mode
// with the configured field count and grain, which make its restart interval 33 seconds.
TEST_F(SettingsRunTest, WithoutAHandledKeyTheTimeOutRestartsWithoutSaving) {
  // "9  " reads as mode 9 but a save would write " 9 ".
  const Records records{"9  ", " 3 ", "10 ", " 0 ", "N  ", " 4 ", "N  "};
  writeConfig(records);
  run(std::vector<std::string>{"--key", "3=F1", "--key", "3=Tab", "--key", "3=Left", "--key",
                               "3=Right"} +
      shot("3.5", "ignored.png") + shot("301.5", "open.png") + shot("302.5", "restart.png") +
      shot("339.5", "picture.png") + shot("340.3", "next.png") +
      std::vector<std::string>{"--until", "341"});

  const PalettePicture ignored = picture("ignored.png");
  EXPECT_TRUE(markerOn(ignored, 7, 31));
  EXPECT_TRUE(shows(ignored, 7, 32, "..", 11));
  EXPECT_TRUE(shows(ignored, 7, 35, " 9 ", 11));
  EXPECT_EQ(picture("open.png").height, 480);
  const PalettePicture restart = picture("restart.png");
  ASSERT_EQ(restart.width, 640);
  ASSERT_EQ(restart.height, 350);
  for (std::uint8_t index : restart.indices) ASSERT_EQ(index, 0);
  // 33 seconds after the restart the next one holds the picture for 5 seconds and clears it.
  const PalettePicture drawn = picture("picture.png");
  EXPECT_TRUE(std::any_of(drawn.indices.begin(), drawn.indices.end(),
                          [](std::uint8_t index) { return index != 0; }));
  const PalettePicture next = picture("next.png");
  ASSERT_EQ(next.height, 350);
  for (std::uint8_t index : next.indices) ASSERT_EQ(index, 0);
  EXPECT_EQ(config(), configBytes(records));
}

// After a handled key the time-out saves what was accepted and restarts the picture, whose frame
// is drawn in the border colour chosen.
TEST_F(SettingsRunTest, AfterAHandledKeyTheTimeOutSavesAndRestarts) {
  Records records = plainRecords;
  records[4] = "J  ";
  records[5] = " 1 ";
  writeConfig(records);
  run(std::vector<std::string>{"--key", "3=Down", "--key", "3=Down", "--key", "3=Down", "--key",
                               "3=Down", "--key", "3=Down", "--type", "3=4", "--key", "3=Enter"} +
      shot("302.5", "open.png") + shot("304.5", "framed.png") +
      std::vector<std::string>{"--until", "305"});

  const PalettePicture open = picture("open.png");
  ASSERT_EQ(open.height, 480);
  const PalettePicture framed = picture("framed.png");
  ASSERT_EQ(framed.height, 480);
  // The band of three outlines, (20, 21)-(620, 459) to (22, 23)-(618, 457), in colour 4.
  for (int inset = 0; inset < 3; ++inset) {
    EXPECT_EQ(framed.pixel(20 + inset, 240), 4) << inset;
    EXPECT_EQ(framed.pixel(620 - inset, 240), 4) << inset;
    EXPECT_EQ(framed.pixel(320, 21 + inset), 4) << inset;
    EXPECT_EQ(framed.pixel(320, 459 - inset), 4) << inset;
    EXPECT_NE(open.pixel(20 + inset, 240), 4) << inset;
  }
  // Saved, with the field count and grain the preview had borrowed.
  records[5] = " 4 ";
  EXPECT_EQ(config(), configBytes(records));
}

}  // namespace
}  // namespace pluvaro
