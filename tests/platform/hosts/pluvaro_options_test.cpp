// pluvaro's own command line: --help and --version answer without starting the program, anything
// else is refused before a window or the terminal is taken.
#include <gtest/gtest.h>

#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

TEST(PluvaroOptions, HelpNamesTheHostKeysTheFilesAndTheOtherPrograms) {
  for (const char* option : {"--help", "-h"}) {
    const RunResult run = runProcess(PLUVARO_PATH, {option});
    EXPECT_EQ(run.exitStatus, 0) << option;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(run.out.starts_with("usage: pluvaro [--help | --version]\n")) << run.out;
    for (const char* told : {"Alt+Enter", "Ctrl+F5", "Ctrl+F6", "Ctrl+F11", "Ctrl+F12", "F1", "Esc",
                             "pluvaro.cfg in the current directory", "xdg-user-dir PICTURES",
                             "~/Pictures", "pluvaro-sim", "pluvaro-saver", "xterm -ti vt340"}) {
      EXPECT_NE(run.out.find(told), std::string::npos) << told;
    }
  }
}

TEST(PluvaroOptions, VersionAndRefusals) {
  const RunResult version = runProcess(PLUVARO_PATH, {"--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.out, "pluvaro 1.0.0\n");
  // Refused with one line and status 2, in a directory where a started program would have
  // written its pluvaro.cfg.
  TempDir dir;
  struct Refusal {
    std::vector<std::string> args;
    std::string unexpected;
  };
  for (const Refusal& refusal :
       {Refusal{{"--root"}, "--root"}, Refusal{{"--help", "--version"}, "--version"},
        Refusal{{"-window-id", "0x20"}, "-window-id"}}) {
    std::vector<std::string> command = {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh",
                                        dir.path().string(), PLUVARO_PATH};
    command.insert(command.end(), refusal.args.begin(), refusal.args.end());
    const RunResult run = runProcess("/bin/sh", command);
    EXPECT_EQ(run.exitStatus, 2) << refusal.unexpected;
    EXPECT_EQ(run.err, "pluvaro: unexpected argument " + refusal.unexpected +
                           " (pluvaro --help tells what it takes)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pluvaro.cfg"));
  }
}

}  // namespace
}  // namespace pluvaro::testing
