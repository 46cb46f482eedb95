// The desktop entry: its keys, and what its Exec line does when a launcher runs it, parsed by the
// quoting rules of desktop entries and run with a stand-in for pluvaro.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "support/sim_run.hpp"

namespace pluvaro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path entryFile = fs::path(PLUVARO_SOURCE_DIR) / "packaging/pluvaro.desktop";

std::map<std::string, std::string> desktopKeys(const fs::path& file = entryFile) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(readFileBytes(file));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// A key's value as a string: \s, \n, \t, \r and \\ are escapes.
std::string unescapeValue(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    const char next = value[++i];
    const std::map<char, char> escapes{{'s', ' '}, {'n', '\n'}, {'t', '\t'}, {'r', '\r'}};
    text += escapes.contains(next) ? escapes.at(next) : next;
  }
  return text;
}

// The Exec line split into arguments: blanks separate them, and inside double quotes a backslash
// escapes ", `, $ and \. Nothing when the quoting is broken.
std::optional<std::vector<std::string>> execArguments(const std::string& exec) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < exec.size()) {
    if (exec[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (exec[i] == '"') {
      for (++i; i < exec.size() && exec[i] != '"'; ++i) {
        if (exec[i] == '\\') {
          if (i + 1 == exec.size() || std::string("\"`$\\").find(exec[i + 1]) == std::string::npos)
            return std::nullopt;
          ++i;
        }
        argument += exec[i];
      }
      if (i == exec.size()) return std::nullopt;
      ++i;
    } else {
      while (i < exec.size() && exec[i] != ' ') argument += exec[i++];
    }
    arguments.push_back(argument);
  }
  return arguments;
}

TEST(DesktopEntry, IsAGraphicsApplicationWithTheIcon) {
  auto keys = desktopKeys();
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Pluvaro");
  EXPECT_EQ(keys["Icon"], "pluvaro");
  EXPECT_EQ(keys["Terminal"], "false");
  EXPECT_NE(keys["Categories"].find("Graphics;"), std::string::npos) << keys["Categories"];
  EXPECT_EQ(keys["Categories"].find("Screensaver"), std::string::npos) << keys["Categories"];
  if (!fs::exists("/usr/bin/desktop-file-validate")) {
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  }
  const RunResult valid = runProcess("/usr/bin/desktop-file-validate", {entryFile.string()});
  EXPECT_EQ(valid.exitStatus, 0) << valid.out << valid.err;
}

// mate-screensaver lists the entries of share/applications/screensavers and runs their Exec line
// with the window in XSCREENSAVER_WINDOW.
TEST(ScreensaverEntry, RunsTheSaverOnTheRootWindowForMate) {
  const fs::path file =
      fs::path(PLUVARO_SOURCE_DIR) / "packaging/saver/pluvaro-screensaver.desktop";
  auto keys = desktopKeys(file);
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Pluvaro");
  EXPECT_EQ(keys["Exec"], "pluvaro-saver --root");
  EXPECT_EQ(keys["TryExec"], "pluvaro-saver");
  EXPECT_EQ(keys["Categories"], "Screensaver;");
  EXPECT_EQ(keys["OnlyShowIn"], "MATE;");
  if (!fs::exists("/usr/bin/desktop-file-validate")) {
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  }
  const RunResult valid = runProcess("/usr/bin/desktop-file-validate", {file.string()});
  EXPECT_EQ(valid.exitStatus, 0) << valid.out << valid.err;
}

class DesktopExec : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(home / "bin");
    // Stands in for pluvaro: notes the folder its --dir names, which must exist.
    writeFileBytes(home / "bin/pluvaro",
                   "#!/bin/sh\n[ \"$1\" = --dir ] && [ $# = 2 ] && [ -d \"$2\" ] && "
                   "printf %s \"$2\" > \"$HOME/started-in\"\n");
    fs::permissions(home / "bin/pluvaro", fs::perms::owner_all);
    auto arguments = execArguments(unescapeValue(desktopKeys()["Exec"]));
    ASSERT_TRUE(arguments) << "the Exec line's quoting is broken";
    exec = *arguments;
  }

  // Runs the Exec line as a launcher would, with nothing in the environment but `variables`.
  RunResult launch(std::vector<std::string> variables) {
    variables.insert(variables.begin(), "-i");
    variables.push_back("HOME=" + home.string());
    variables.push_back("PATH=" + (home / "bin").string() + ":/usr/bin:/bin");
    variables.insert(variables.end(), exec.begin(), exec.end());
    return runProcess("/usr/bin/env", variables);
  }

  std::string startedIn() { return readFileBytes(home / "started-in"); }

  TempDir scratch;
  fs::path home = scratch / "a home with spaces";
  std::vector<std::string> exec;
};

// As `pluvaro --dir ~/.config/pluvaro`, the folder made first, as it is missing on a new account.
TEST_F(DesktopExec, StartsPluvaroOnTheSaversSettingsFolder) {
  const RunResult run = launch({});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(startedIn(), (home / ".config/pluvaro").string());
}

TEST_F(DesktopExec, FollowsXdgConfigHome) {
  const fs::path config = scratch / "xdg $config";
  const RunResult run = launch({"XDG_CONFIG_HOME=" + config.string()});
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(startedIn(), (config / "pluvaro").string());
}

// A relative or empty XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask and as the
// screen saver does, so that both keep one pluvaro.cfg.
TEST_F(DesktopExec, IgnoresAnXdgConfigHomeThatIsNotAnAbsolutePath) {
  for (const char* variable : {"XDG_CONFIG_HOME=relative", "XDG_CONFIG_HOME="}) {
    const RunResult run = launch({variable});
    ASSERT_EQ(run.exitStatus, 0) << variable << ": " << run.err;
    EXPECT_EQ(startedIn(), (home / ".config/pluvaro").string()) << variable;
    fs::remove(home / "started-in");
  }
}

TEST_F(DesktopExec, DoesNotStartWhereTheDirectoryCannotBeMade) {
  writeFileBytes(scratch / "not-a-directory", "");
  const RunResult run = launch({"XDG_CONFIG_HOME=" + (scratch / "not-a-directory").string()});
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_FALSE(fs::exists(home / "started-in"));
}

}  // namespace
}  // namespace pluvaro::testing
