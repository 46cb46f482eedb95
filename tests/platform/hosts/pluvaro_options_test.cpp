// The command lines of pluvaro, pluvaro-sim and pluvaro-saver as their users give them: --help
// and --version answer without starting the program, a refused argument is told before a window
// or the terminal is taken, and pluvaro's options reach the window and the terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.hpp"
#include "support/config_bytes.hpp"
#include "support/pty_terminal.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

TEST(PluvaroOptions, HelpNamesTheOptionsTheHostKeysTheFilesAndTheOtherPrograms) {
  for (const char* option : {"--help", "-h"}) {
    const RunResult run = runProcess(PLUVARO_PATH, {option});
    EXPECT_EQ(run.exitStatus, 0) << option;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(
        run.out.starts_with("usage: pluvaro [--dir DIR] [--fullscreen] [--terminal] "
                            "[--speed 1/8..64|fastest]\n"
                            "               [--begin first|random|1..5000]\n"
                            "       pluvaro --help | --version\n"))
        << run.out;
    for (const char* told : {"--dir DIR",
                             "--fullscreen",
                             "--terminal",
                             "--speed S",
                             "fastest",
                             "--begin B",
                             "Alt+Enter",
                             "Ctrl+F5",
                             "Ctrl+F6",
                             "Ctrl+F11",
                             "Ctrl+F12",
                             "F1",
                             "Esc",
                             "pluvaro.cfg in the current directory",
                             "xdg-user-dir PICTURES",
                             "~/Pictures",
                             "pluvaro-sim",
                             "pluvaro-saver",
                             "xterm -ti vt340",
                             "man -l man/pluvaro.6",
                             "man pluvaro-saver"}) {
      EXPECT_NE(run.out.find(told), std::string::npos) << told;
    }
  }
}

TEST(PluvaroOptions, EachProgramTellsItsVersion) {
  for (const auto& [program, name] :
       {std::pair{PLUVARO_PATH, "pluvaro"}, std::pair{PLUVARO_SIM_PATH, "pluvaro-sim"},
        std::pair{PLUVARO_SAVER_PATH, "pluvaro-saver"}}) {
    const RunResult version = runProcess(program, {"--version"});
    EXPECT_EQ(version.exitStatus, 0) << name;
    EXPECT_EQ(version.out, std::string(name) + " " PLUVARO_VERSION "\n");
    EXPECT_EQ(version.err, "") << name;
  }
}

// Refused with one line and status 2, in a directory where a started program would have written
// its pluvaro.cfg.
TEST(PluvaroOptions, RefusalsAreToldBeforeTheProgramStarts) {
  TempDir dir;
  struct Refusal {
    std::vector<std::string> args;
    std::string why;
  };
  for (const Refusal& refusal : {
           Refusal{{"--root"}, "unexpected argument --root"},
           Refusal{{"--help", "--version"}, "--help takes no other arguments"},
           Refusal{{"-window-id", "0x20"}, "unexpected argument -window-id"},
           Refusal{{"--speed", "3"}, "not a speed: \"3\" (1/8, 1/4, 1/2, 1, 2, ... 64, fastest)"},
           Refusal{{"--begin", "last"},
                   "not a picture to begin at: \"last\" (first, random or a picture number 1 to "
                   "5000)"},
           Refusal{
               {"--dir", (dir / "none").string()},
               "cannot enter --dir \"" + (dir / "none").string() + "\": No such file or directory"},
       }) {
    std::vector<std::string> command = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh",
                                        dir.path().string(), PLUVARO_PATH};
    command.insert(command.end(), refusal.args.begin(), refusal.args.end());
    const RunResult run = runProcess("/bin/sh", command);
    EXPECT_EQ(run.exitStatus, 2) << refusal.why;
    const bool cannotEnter = refusal.why.starts_with("cannot enter");
    EXPECT_EQ(run.err, "pluvaro: " + refusal.why +
                           (cannotEnter ? "\n" : "; pluvaro --help tells what it takes\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "pluvaro.cfg"));
  }
}

// The default settings with the intro switched off (record 7 "N  "): mode 12, one field.
const std::string introOffFile = std::string(" 12\0 1 \0 2 \0 0 \0N  \0 1 \0N  ", 27);

// --fullscreen, --dir and --speed in the window: it covers the screen from the start, the
// settings are those of the folder and not of the current directory, and the title shows the
// speed.
TEST(PluvaroOptions, TheWindowStartsFullScreenOnTheFoldersSettingsAtTheGivenSpeed) {
  XvfbDisplay display(800, 600);
  TempDir settings, here;
  writeFileBytes(settings / "pluvaro.cfg", introOffFile);
  ChildOptions options = display.windowChildOptions(here / "err");
  options.workingDirectory = here.path();
  ChildProcess pluvaro(
      {PLUVARO_PATH, "--fullscreen", "--dir", settings.path().string(), "--speed", "4"}, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(here / "err");
  EXPECT_TRUE(eventually([&] {
    const std::optional<Rectangle> area = display.windowRectangle(*window);
    return area && area->width == 800 && area->height == 600;
  }));
  EXPECT_TRUE(eventually([&] { return display.windowTitle(*window) == "Pluvaro — 4 pass/ms"; }))
      << display.windowTitle(*window);
  display.run({"xdotool", "windowfocus", "--sync", *window});
  EXPECT_EQ(escUntilEnded(
                [&] {
                  display.run({"xdotool", "key", "Escape"});
                },
                pluvaro),
            0)
      << readFileBytes(here / "err");
  EXPECT_EQ(readFileBytes(settings / "pluvaro.cfg"), introOffFile);
  EXPECT_FALSE(std::filesystem::exists(here / "pluvaro.cfg"));
}

// --terminal where a display is announced: the terminal shows the pictures, without a try of the
// display, and says why it is the host.
TEST(PluvaroOptions, TheTerminalIsTheHostWithTerminalEvenWithADisplay) {
  TempDir settings, here;
  writeFileBytes(settings / "pluvaro.cfg", quietConfigFile(" 13"));
  PtyTerminal terminal(TerminalKind::Sixel,
                       {"/bin/sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh",
                        here.path().string(), "env", "DISPLAY=unix:59999", PLUVARO_PATH,
                        "--terminal", "--dir=" + settings.path().string(), "--speed", "1/2"},
                       "/dev/null", here / "err");
  EXPECT_TRUE(eventually([&] { return terminal.output().find("0.5 pass/ms") != std::string::npos; },
                         std::chrono::seconds(10)))
      << readFileBytes(here / "err");
  EXPECT_EQ(escUntilEnded([&] { terminal.type("\x1b"); }, terminal), 0)
      << readFileBytes(here / "err");
  EXPECT_EQ(readFileBytes(here / "err"),
            "pluvaro: --terminal, so the terminal shows the pictures as sixel graphics\n");
  EXPECT_EQ(readFileBytes(settings / "pluvaro.cfg"), quietConfigFile(" 13"));
  EXPECT_FALSE(std::filesystem::exists(here / "pluvaro.cfg"));
}

// A display that cannot be opened is named, with why and what to do; for pluvaro without a
// terminal to fall back on (standard input and output are no terminal here).
TEST(PluvaroOptions, ADisplayThatCannotBeOpenedIsNamed) {
  const std::string advice =
      " (start it on the desktop, or set DISPLAY to the desktop's display, such as DISPLAY=:0)\n";
  const RunResult unreachable =
      runProcess("/usr/bin/env", {"DISPLAY=unix:59999", PLUVARO_SAVER_PATH});
  EXPECT_EQ(unreachable.exitStatus, 1);
  EXPECT_EQ(unreachable.err,
            "pluvaro-saver: cannot open the X display DISPLAY=unix:59999: no display server "
            "answers there, or it does not let this user in" +
                advice);
  const RunResult unset = runProcess("/usr/bin/env", {"-u", "DISPLAY", PLUVARO_SAVER_PATH});
  EXPECT_EQ(unset.exitStatus, 1);
  EXPECT_EQ(unset.err, "pluvaro-saver: cannot open an X display: DISPLAY is not set" + advice);

  TempDir dir;
  const RunResult window =
      runProcess("/usr/bin/env", {"-C", dir.path().string(), "DISPLAY=unix:59999",
                                  leakCheckOfOwnCode(), "setsid", PLUVARO_PATH});
  EXPECT_EQ(window.exitStatus, 1);
  EXPECT_TRUE(window.err.starts_with(
      "pluvaro: no graphical display (could not open DISPLAY=unix:59999: no display server answers "
      "there, or it does not let this user in; SDL says: "))
      << window.err;
}

}  // namespace
}  // namespace pluvaro::testing
