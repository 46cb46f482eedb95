// Start-up end to end on the simulated PC: the configuration file probed, created, read record by
// record under its error traps, hand-edited files, unwritable files and directories, and a display
// without graphics.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"
#include "support/text_cells.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

class StartUp : public ::testing::Test {
 protected:
  fs::path config() const { return dir / "pluvaro.cfg"; }
  std::string shot(const std::string& name) const { return (shots / name).string(); }
  RunResult run(const std::vector<std::string>& args) { return runSim(dir.path(), args); }

  // Lets the user nobody into the directories of an unprivileged run.
  void openUpFor(const fs::path& path, fs::perms perms) { fs::permissions(path, perms); }

  TempDir dir;
  TempDir shots;
};

// Any pixel of `colour` in text row `row` (cells 16 pixels high) from column `column` on.
bool rowHasColour(const PalettePicture& picture, int row, int column, std::uint8_t colour) {
  for (int y = (row - 1) * 16; y < row * 16; ++y)
    for (int x = (column - 1) * 8; x < picture.width; ++x)
      if (picture.pixel(x, y) == colour) return true;
  return false;
}

TEST_F(StartUp, AFirstStartWritesTheDefaultFile) {
  const RunResult result =
      run({"--key", "2=Space", "--shot", "5=" + shot("picture.png"), "--until", "6"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const std::string expected = {0x20, 0x31, 0x32, 0,    0x20, 0x31, 0x20, 0,    0x20,
                                0x32, 0x20, 0,    0x20, 0x30, 0x20, 0,    0x4E, 0x20,
                                0x20, 0,    0x20, 0x31, 0x20, 0,    0x4A, 0x20, 0x20};
  EXPECT_EQ(readFileBytes(config()), expected);
  const PalettePicture picture = loadShot(shot("picture.png"));
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  EXPECT_GT(litPixels(picture), 0u);
}

TEST_F(StartUp, ASaveKeepsTheGapBytesAndTheTail) {
  std::string bytes = configFile("12 ", " 1", " 2", " 0", "N", " 1", "N");
  for (std::size_t gap = 3; gap < bytes.size(); gap += 4) bytes[gap] = 'X';
  bytes += "XTAIL-OF-THE-FILE";
  writeFileBytes(config(), bytes);
  const RunResult result = run({"--key", "2=F1", "--key", "3=Esc", "--until", "5"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  std::string expected = bytes;
  expected.replace(0, 3, " 12");  // the one record whose text the save writes differently
  EXPECT_EQ(readFileBytes(config()), expected);
}

struct HandEditedCase {
  const char* name;
  std::string bytes;
  int textColumns;  // the text screen Esc leaves: 40 after modes 7 and 13, or 0 for graphics
};

void PrintTo(const HandEditedCase& c, std::ostream* os) {
  *os << c.name;
}

class HandEdited : public StartUp, public ::testing::WithParamInterface<HandEditedCase> {};

// A file the program reads without writing runs, leaves by Esc, and is left exactly as it was.
// A delay that never ends (9E9 hundredths) keeps every pass in its pause until the restart, so
// there Esc is never acted on and the run goes on until it is stopped.
TEST_P(HandEdited, RunsAndLeavesTheFileUntouched) {
  writeFileBytes(config(), GetParam().bytes);
  const RunResult result =
      run({"--key", "20=Esc", "--shot", "end=" + shot("end.png"), "--until", "400"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(readFileBytes(config()), GetParam().bytes);
  if (GetParam().textColumns != 0) {
    EXPECT_TRUE(isTextScreen(loadShot(shot("end.png")), GetParam().textColumns));
  }
}

std::string randomBytes() {
  std::mt19937 generator(4242);
  std::string bytes(64, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  bytes[24] = 'N';  // no intro: the keys go to the main loop
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, HandEdited,
    ::testing::Values(HandEditedCase{"Empty", "", 80},
                      HandEditedCase{"FiveBytes", std::string(" 13\0 ", 5), 40},
                      HandEditedCase{"RandomBytes", randomBytes(), 0},
                      HandEditedCase{"TwentyFiveFields", quietConfigFile(" 12", "25", " 2"), 80},
                      HandEditedCase{"GrainZero", quietConfigFile(" 12", " 3", " 0"), 80},
                      HandEditedCase{"NegativeGrain", quietConfigFile(" 9", " 3", "-5"), 80},
                      HandEditedCase{"ModeTwo", quietConfigFile(" 2"), 80},
                      HandEditedCase{"LongDelay",
                                     configFile(" 12", " 2", " 2", "9E9", "J", " 0", "N"), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty file: mode 0 and no intro. The program runs in text mode, where every drawing fails
// and is skipped, and the settings screen still opens.
TEST_F(StartUp, AnEmptyFileRunsInTextModeAndTheSettingsScreenStillOpens) {
  writeFileBytes(config(), "");
  const RunResult result = run({"--shot", "5=" + shot("text.png"), "--key", "6=F1", "--shot",
                                "8=" + shot("form.png"), "--until", "9"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_TRUE(isTextScreen(loadShot(shot("text.png")), 80));
  const PalettePicture form = loadShot(shot("form.png"));
  EXPECT_EQ(form.width, 640);
  EXPECT_EQ(form.height, 480);
  EXPECT_TRUE(rowHasColour(form, 4, 4, 11)) << "Instellingen: in light cyan";
  EXPECT_EQ(readFileBytes(config()), "");
}

// A border colour that does not fit an integer fails to decode under the trap that writes the
// defaults: the defaults replace the file, and the border colour keeps its start value 0, so the
// intro's preview frame is drawn in black.
TEST_F(StartUp, AnUndecodableBorderColourWritesTheDefaults) {
  writeFileBytes(config(), configFile(" 9", " 4", " 4", " 9", "J", "9E9", "N"));
  const RunResult result = run({"--shot", "3=" + shot("intro.png"), "--until", "4"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(readFileBytes(config()), defaultConfigFile());
  const PalettePicture intro = loadShot(shot("intro.png"));
  ASSERT_EQ(intro.width, 640);
  EXPECT_TRUE(rowHasColour(intro, 9, 29, 11)) << "the intro is shown";
  EXPECT_EQ(intro.pixel(49, 49), 0);
  EXPECT_EQ(intro.pixel(151, 100), 0);
}

TEST_F(StartUp, TheIntroFrameHasTheBorderColour) {
  writeFileBytes(config(), configFile(" 12", " 1", " 2", " 0", "N", " 4", "J"));
  const RunResult result = run({"--shot", "3=" + shot("intro.png"), "--until", "4"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const PalettePicture intro = loadShot(shot("intro.png"));
  ASSERT_EQ(intro.width, 640);
  EXPECT_EQ(intro.pixel(49, 49), 4);
  EXPECT_EQ(intro.pixel(151, 141), 4);
  EXPECT_EQ(intro.pixel(50, 50), 0);
}

bool unprivilegedRunImpossible(const RunResult& result) {
  return result.err.find("setpriv:") != std::string::npos;
}

// A file that may not be written: the program runs, the save is skipped, and the settings stay in
// force in memory (mode 13 after the form).
TEST_F(StartUp, AReadOnlyFileKeepsItsBytesAndTheSettingsHoldInMemory) {
  const std::string bytes = quietConfigFile();
  writeFileBytes(config(), bytes);
  openUpFor(config(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  openUpFor(dir.path(), fs::perms::all);
  openUpFor(shots.path(), fs::perms::all);
  const RunResult result = runSimUnprivileged(
      dir.path(), {"--key", "2=F1", "--type", "3=13", "--key", "4=Enter", "--key", "5=Esc",
                   "--shot", "9=" + shot("after.png"), "--until", "10"});
  if (unprivilegedRunImpossible(result)) GTEST_SKIP() << result.err;
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(readFileBytes(config()), bytes);
  const PalettePicture after = loadShot(shot("after.png"));
  EXPECT_EQ(after.width, 320);
  EXPECT_EQ(after.height, 200);
}

TEST_F(StartUp, AReadOnlyDirectoryWithoutAFileStopsWithAnErrorReport) {
  openUpFor(dir.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  openUpFor(shots.path(), fs::perms::all);
  const RunResult result =
      runSimUnprivileged(dir.path(), {"--shot", "end=" + shot("end.png"), "--until", "10"});
  if (unprivilegedRunImpossible(result)) GTEST_SKIP() << result.err;
  EXPECT_NE(result.exitStatus, 0);
  EXPECT_NE(result.err.find("pluvaro.cfg"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find(dir.path().string()), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(config()));
  const PalettePicture end = loadShot(shot("end.png"));
  EXPECT_TRUE(isTextScreen(end, 80));
  EXPECT_EQ(litPixels(end), 0u) << "nothing is shown";
}

// The default file cannot be written on a full disk: the start-up stops with its report and
// leaves no empty file behind, which the next start would read as settings of zeros.
TEST_F(StartUp, AFullDiskAtTheFirstStartLeavesNoEmptyFile) {
  const RunResult result = runOnFullDisk(PLUVARO_SIM_PATH, {"--dir", dir.path().string()});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.err.find("disk full (error 61)"), std::string::npos) << result.err;
  EXPECT_FALSE(fs::exists(config()));
}

// A first start cut short at any step of writing the default file (strace's fault injection
// kills it there, or fails the step as a full disk would): the file is then missing or whole,
// never short or empty, so the next start draws with the defaults.
TEST_F(StartUp, AFirstStartCutShortAnywhereLeavesTheFileWholeOrMissing) {
  if (runProcess("/usr/bin/strace", {"-o", "/dev/null", "/bin/true"}).exitStatus != 0) {
    GTEST_SKIP() << "strace cannot trace here";
  }
  // LeakSanitizer cannot work under a tracer.
  const auto runInjected = [&](const std::string& injection) {
    return runProcess("/usr/bin/strace",
                      {"-o", "/dev/null", "-E", withoutLeakCheck(), "-e", "inject=" + injection,
                       PLUVARO_SIM_PATH, "--dir", dir.path().string(), "--until", "3"});
  };
  std::vector<std::string> cuts{"fsync", "link"};
  for (int write = 1; write <= 7; ++write) cuts.push_back("pwrite64:when=" + std::to_string(write));
  for (const std::string& cut : cuts) {
    SCOPED_TRACE(cut);
    fs::remove_all(dir.path());
    fs::create_directory(dir.path());
    const std::string on = cut + ":";
    const RunResult killed = runInjected(on + "signal=SIGKILL");
    EXPECT_EQ(killed.exitStatus, 128 + 9) << killed.err;
    if (fs::exists(config())) {
      EXPECT_EQ(readFileBytes(config()), defaultConfigFile());
    }
    const RunResult next =
        run({"--key", "2=Space", "--shot", "5=" + shot("next.png"), "--until", "6"});
    ASSERT_EQ(next.exitStatus, 0) << next.err;
    EXPECT_EQ(readFileBytes(config()), defaultConfigFile());
    EXPECT_GT(litPixels(loadShot(shot("next.png"))), 0u);

    fs::remove_all(dir.path());
    fs::create_directory(dir.path());
    const RunResult failed = runInjected(on + "error=ENOSPC");
    EXPECT_EQ(failed.exitStatus, 1) << failed.err;
    EXPECT_NE(failed.err.find("disk full"), std::string::npos) << failed.err;
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the unfinished file is removed";
  }
}

TEST_F(StartUp, WithoutGraphicsTheIntroGivesTheVideoMessage) {
  const RunResult result = run({"--no-graphics", "--shot", "end=" + shot("end.png")});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  EXPECT_EQ(readFileBytes(config()), defaultConfigFile());
  const PalettePicture end = loadShot(shot("end.png"));
  ASSERT_TRUE(isTextScreen(end, 80));
  const char* const lines[] = {
      "Je videokaart heeft niet genoeg geheugen om een grafische",
      "resolutie van 640 x 480 pixels [kleur] weer te geven.",
      "[minimale vereiste is 256 Kb].",
      "Helaas...",
  };
  for (int row = 3; row <= 6; ++row) {
    EXPECT_TRUE(textShows(end, 16, row, 8, lines[row - 3], 11));
  }
  EXPECT_FALSE(rowHasColour(end, 3, 1, 7));
  EXPECT_FALSE(rowHasColour(end, 7, 1, 11));
}

TEST_F(StartUp, WithoutGraphicsAndNoIntroTheProgramRunsSilently) {
  writeFileBytes(config(), quietConfigFile());
  const RunResult result =
      run({"--no-graphics", "--shot", "5=" + shot("running.png"), "--key", "6=Esc"});
  ASSERT_EQ(result.exitStatus, 0) << result.err;
  const PalettePicture running = loadShot(shot("running.png"));
  EXPECT_TRUE(isTextScreen(running, 80));
  EXPECT_EQ(litPixels(running), 0u);
}

}  // namespace
}  // namespace pluvaro::testing
