// Bad input and faults where the hosts meet the outside: a settings file that is no file, a
// terminal that answers nonsense, outputs that close, settings that cannot be written. Each ends
// in order, within moments, and says what happened.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/pty_terminal.hpp"
#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

using std::chrono::seconds;

// Runs the program as a user for whom file permissions hold (root's do not).
std::string asUser() {
  return geteuid() == 0 ? "exec setpriv --reuid=65534 --regid=65534 --clear-groups " : "exec ";
}

std::string inDirectory(const TempDir& dir, const std::string& command) {
  return "cd '" + dir.path().string() + "' && " + command;
}

// A start-up that cannot write the default file ends with the program's report, and the host
// says what happened in the user's words. A named pipe as pluvaro.cfg would block any open for
// reading until a writer came: the host must not hang on it before the program refuses it.
struct FailedStartCase {
  const char* name;
  std::string before, after;  // around the program's path, the bash command that runs it
  bool namedPipe;             // pluvaro.cfg is a named pipe, else there is none
  bool readOnlyDirectory;
  std::string report, explanation;
  friend void PrintTo(const FailedStartCase& c, std::ostream* out) { *out << c.name; }
};

class FailedStart : public ::testing::TestWithParam<FailedStartCase> {};

TEST_P(FailedStart, EndsAtOnceAndIsExplained) {
  const FailedStartCase& c = GetParam();
  TempDir dir;
  if (c.namedPipe) {
    ASSERT_EQ(mkfifo((dir / "pluvaro.cfg").c_str(), 0666), 0);
  }
  std::filesystem::permissions(dir.path(),
                               std::filesystem::perms(c.readOnlyDirectory ? 0555 : 0777));
  PtyTerminal terminal(
      TerminalKind::TextOnly,
      {"/bin/bash", "-c",
       inDirectory(dir, "set -o pipefail; " + c.before + "'" PLUVARO_PATH "'" + c.after)},
      "/dev/null", dir / "err");
  EXPECT_EQ(terminal.waitFor(seconds(10)), 1);
  const std::string err = readFileBytes(dir / "err");
  EXPECT_NE(err.find(c.report), std::string::npos) << err;
  EXPECT_NE(err.find("pluvaro: " + std::string(c.explanation) + " " + dir.path().string()),
            std::string::npos)
      << err;
  if (!c.namedPipe) {
    EXPECT_FALSE(std::filesystem::exists(dir / "pluvaro.cfg"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, FailedStart,
    ::testing::Values(
        FailedStartCase{"NamedPipe", "", "", true, false, "it is a named pipe", "pluvaro.cfg in"},
        FailedStartCase{"ReadOnlyDirectory", asUser(), "", false, true,
                        "permission denied (error 70)",
                        "Pluvaro keeps its settings in pluvaro.cfg in the folder it starts in, and "
                        "may not create that file in"},
        FailedStartCase{"FullDisk", "( trap '' XFSZ; ulimit -f 0; exec ", " ) 2>&1 | cat >&2",
                        false, false, "disk full (error 61)",
                        "there is no room on the disk for the settings file pluvaro.cfg in"}),
    [](const ::testing::TestParamInfo<FailedStartCase>& info) { return info.param.name; });

// Standard output closed before the end (`pluvaro | true`, whose reader is gone by the time the
// last screen's lines are written) loses those lines and nothing else: the status is the
// program's, and the closing line still reaches standard error. A hung-up terminal ends the
// program in order.
TEST(HostFaults, AClosedOutputOrTerminalEndsInOrder) {
  TempDir dir;
  {
    PtyTerminal terminal(
        TerminalKind::TextOnly,
        {"/bin/bash", "-c",
         inDirectory(dir, "(sleep 0.3; exec '" PLUVARO_PATH "') | true; exit ${PIPESTATUS[0]}")},
        "/dev/null", dir / "err");
    EXPECT_EQ(terminal.waitFor(seconds(10)), 0);
    EXPECT_NE(readFileBytes(dir / "err").find("pluvaro: no graphical display"), std::string::npos)
        << readFileBytes(dir / "err");
  }
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile(" 0"));
  PtyTerminal terminal(TerminalKind::TextOnly,
                       {"/bin/sh", "-c", inDirectory(dir, "exec '" PLUVARO_PATH "'")}, "/dev/null",
                       dir / "err");
  // The status line: the speed, or what the file holds that the settings form does not take.
  ASSERT_TRUE(eventually(
      [&] { return terminal.output().find("Pluvaro \xE2\x80\x94 ") != std::string::npos; },
      seconds(10)));
  terminal.sendSignal(SIGHUP);
  EXPECT_EQ(terminal.waitFor(seconds(10)), 0);
}

// A terminal's answers are bounded: a character cell thousands of pixels wide gives the text mode
// only (a picture laid out by it would need gigabytes), and the line at the end says why; answers
// that run past 4096 bytes before the device attributes are not listened to any further, and give
// the text mode only too.
TEST(HostFaults, AnImplausibleAnswerGivesTheTextModeOnly) {
  std::string babble;
  while (babble.size() < 4500) babble += "\x1b[6;20;10t";
  const struct {
    std::string answer, why;  // why: the closing line's reason, if any
  } cases[] = {{"\x1b[6;3000;3000t\x1b[?62;4c",
                "so the terminal shows text mode only: the terminal offers sixel graphics, but "
                "its character cell of 3000 x 3000 pixels is implausible"},
               {babble + "\x1b[?62;4c", ""}};
  for (const auto& c : cases) {
    TempDir dir;
    writeFileBytes(dir / "pluvaro.cfg", quietConfigFile());
    PtyTerminal terminal(TerminalKind::Scripted,
                         {"/bin/sh", "-c", inDirectory(dir, "exec '" PLUVARO_PATH "'")},
                         "/dev/null", dir / "err", {c.answer});
    ASSERT_TRUE(eventually([&] { return terminal.output().find("pass/ms") != std::string::npos; },
                           seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    terminal.type("\x1b");
    EXPECT_EQ(terminal.waitFor(seconds(10)), 0);
    EXPECT_EQ(terminal.output().find("\x1bP"), std::string::npos)
        << "a sixel picture was sent after " << c.answer.size() << " bytes of answers";
    EXPECT_NE(readFileBytes(dir / "err").find(c.why), std::string::npos)
        << readFileBytes(dir / "err");
  }
}

// A kernel window size no terminal has (65535 x 65535 pixels for 80 x 30 cells) gives no cell
// size: the pictures are laid out by a VT340's cells, and the program runs.
TEST(HostFaults, AnImplausibleWindowSizeFromTheKernelIsPassedOver) {
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile());
  PtyTerminal terminal(TerminalKind::Scripted,
                       {"/bin/sh", "-c", inDirectory(dir, "exec '" PLUVARO_PATH "'")}, "/dev/null",
                       dir / "err", {"\x1b[?62;4c", {}, 65535, 65535});
  ASSERT_TRUE(
      eventually([&] { return terminal.output().find("\x1bP") != std::string::npos; }, seconds(10)))
      << "no sixel picture " << readFileBytes(dir / "err");
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the picture's pause
  terminal.type("\x1b");
  EXPECT_EQ(terminal.waitFor(seconds(10)), 0) << readFileBytes(dir / "err");
}

// An answer that arrives slowly (a byte every 100 ms) is waited for to its end: none of it is
// read as keys, whose Esc would end the program, and the pictures are shown as it says.
TEST(HostFaults, ASlowAnswerIsReadWholeAndNotTakenForKeys) {
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile());
  PtyTerminal terminal(TerminalKind::Scripted,
                       {"/bin/sh", "-c", inDirectory(dir, "exec '" PLUVARO_PATH "'")}, "/dev/null",
                       dir / "err", {"\x1b[6;20;10t\x1b[?62;4c", std::chrono::milliseconds(100)});
  ASSERT_TRUE(
      eventually([&] { return terminal.output().find("\x1bP") != std::string::npos; }, seconds(10)))
      << "no sixel picture";
  EXPECT_FALSE(terminal.waitFor(std::chrono::milliseconds(1500))) << "the program ended by itself";
  terminal.type("\x1b");
  EXPECT_EQ(terminal.waitFor(seconds(10)), 0);
}

// pluvaro.cfg replaced during the run by a named pipe with no writer, or by a link to an endless
// device: the end, which looks at the file as the run leaves it, neither waits for the pipe nor
// reads the device without end.
TEST(HostFaults, ASettingsFileThatBecameNoFileDoesNotHoldUpTheEnd) {
  for (const bool namedPipe : {true, false}) {
    SCOPED_TRACE(namedPipe ? "named pipe" : "link to /dev/zero");
    TempDir dir;
    writeFileBytes(dir / "pluvaro.cfg", quietConfigFile());
    PtyTerminal terminal(TerminalKind::TextOnly,
                         {"/bin/sh", "-c", inDirectory(dir, "exec '" PLUVARO_PATH "'")},
                         "/dev/null", dir / "err");
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    std::filesystem::remove(dir / "pluvaro.cfg");
    if (namedPipe) {
      ASSERT_EQ(mkfifo((dir / "pluvaro.cfg").c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", dir / "pluvaro.cfg");
    }
    terminal.type("\x1b");
    EXPECT_EQ(terminal.waitFor(seconds(10)), 0) << readFileBytes(dir / "err");
  }
}

// How the settings cannot be written: a read-only file (for a user who is not root), a disk that
// is full (no file may grow: an empty file cannot take its records).
struct UnwritableCase {
  const char* name;
  std::string before, after;  // around the program's path, the bash command that runs it
  std::string fileBefore;
  const char* status;  // what the status line says
  friend void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }
};

class UnsavedSettings : public ::testing::TestWithParam<UnwritableCase> {};

// The program says nothing of a save that failed, and its settings hold in memory; the host
// tells the user in the status line and, at the end, on standard error. The file is untouched.
TEST_P(UnsavedSettings, TheHostSaysSoAndTheFileIsUntouched) {
  const UnwritableCase& c = GetParam();
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", c.fileBefore);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::filesystem::permissions(dir / "pluvaro.cfg", std::filesystem::perms(0444));
  PtyTerminal terminal(
      TerminalKind::TextOnly,
      {"/bin/bash", "-c",
       inDirectory(dir, "set -o pipefail; " + c.before + "'" PLUVARO_PATH "'" + c.after)},
      dir / "out", dir / "err");
  const auto shows = [&](const std::string& text) {
    return eventually([&] { return terminal.output().find(text) != std::string::npos; },
                      seconds(10));
  };
  // The status line: the speed, or for an empty file what it holds.
  ASSERT_TRUE(shows("Pluvaro \xE2\x80\x94 ")) << terminal.output();
  // The keys a moment apart, as typed, after the picture's first second (whose keys are
  // discarded): the form has no mode 12 here, so nothing shows it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  for (const char* key : {"\x1bOP", "13\r", "\x1b"}) {  // F1, mode 13, Esc: saves and goes back
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    terminal.type(key);
  }
  EXPECT_TRUE(shows(c.status)) << terminal.output();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the restart's pause
  terminal.type("\x1b");                                         // leaves
  EXPECT_EQ(terminal.waitFor(seconds(10)), 0);
  const std::string err = readFileBytes(dir / "err");
  EXPECT_NE(err.find("pluvaro: the settings were not saved (pluvaro.cfg in " + dir.path().string() +
                     ": cannot write record 1: "),
            std::string::npos)
      << err;
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg"), c.fileBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, UnsavedSettings,
    ::testing::Values(
        UnwritableCase{"ReadOnlyFile", asUser(), "",
                       configFile(" 7", " 1", " 2", " 0", "N", " 1", "N"),
                       "settings not saved: pluvaro.cfg is read-only"},
        // Standard error reaches its file through a pipe, which the size limit does not touch.
        UnwritableCase{"FullDisk", "( trap '' XFSZ; ulimit -f 0; exec ", " ) 2>&1 | cat >&2", "",
                       "settings not saved: the disk is full"}),
    [](const ::testing::TestParamInfo<UnwritableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace pluvaro::testing
