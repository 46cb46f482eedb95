// The terminal's host keys as terminals send them with their modifiers (xterm, foot, WezTerm and
// tmux: CSI 15 ; 5 ~ for Ctrl+F5; rxvt: CSI 15 ^), where the terminal type's description names
// them (xterm) and where it does not (screen, tmux's usual TERM): each does its work, and none
// reaches the program as Esc and characters, which would end it.
#include <gtest/gtest.h>

#include <chrono>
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

// The files of `folder` whose names end in `extension`, and the last of them in `last`.
int filesEndingIn(const std::filesystem::path& folder, const std::string& extension,
                  std::filesystem::path* last = nullptr) {
  int count = 0;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
    if (!entry.path().string().ends_with(extension)) continue;
    ++count;
    if (last != nullptr) *last = entry.path();
  }
  return count;
}

class TerminalHostKeys : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalHostKeys, ModifierEncodedKeysDoTheHostsWork) {
  TempDir dir;
  writeFileBytes(dir / "pluvaro.cfg", quietConfigFile(" 12"));
  const std::filesystem::path pictures = dir / "home" / "Pictures";
  PtyTerminal terminal(
      TerminalKind::TextOnly,
      {"/bin/sh", "-c", "cd \"$1\" && shift && exec \"$@\"", "sh", dir.path().string(), "env",
       std::string("TERM=") + GetParam(), "HOME=" + (dir / "home").string(), PLUVARO_PATH},
      "/dev/null", dir / "err");
  const auto shows = [&](const std::string& text) {
    return eventually([&] { return terminal.output().find(text) != std::string::npos; },
                      seconds(10));
  };
  ASSERT_TRUE(shows("Pluvaro \xE2\x80\x94 1 pass/ms")) << terminal.output();
  // The speed keys, told by the recipe of the session that Ctrl+F6 keeps.
  for (const char* key : {"\x1b[24;5~", "\x1b[24;5~", "\x1b[23;5~", "\x1b[23^", "\x1b[23^"}) {
    terminal.type(key);  // Ctrl+F12 twice, Ctrl+F11 and rxvt's Ctrl+F11 twice: at 1/2 at last
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  terminal.type("\x1b[15;5~");  // Ctrl+F5: the picture
  EXPECT_TRUE(eventually([&] { return filesEndingIn(pictures, ".png") == 1; }, seconds(10)));
  terminal.type("\x1b[17;5~");  // Ctrl+F6: a picture with its recipe
  std::filesystem::path recipe;
  EXPECT_TRUE(
      eventually([&] { return filesEndingIn(pictures, ".sh", &recipe) == 1; }, seconds(10)));
  EXPECT_EQ(filesEndingIn(pictures, ".png"), 2);
  const std::string script = readFileBytes(recipe);
  for (const char* cost : {"=250 ", "=500 ", "=1000 ", "=2000 "}) {
    EXPECT_NE(script.find(cost), std::string::npos) << cost << " in " << script;
  }
  // No key of them reached the program.
  EXPECT_EQ(script.find("--key"), std::string::npos) << script;
  EXPECT_EQ(script.find("--type"), std::string::npos) << script;
  terminal.type("\x1b\r");      // Alt+Enter, which changes nothing here
  terminal.type("\x1b[15;2~");  // Shift+F5, a key of the program's that it does not take
  EXPECT_FALSE(terminal.waitFor(seconds(1))) << readFileBytes(dir / "err");
  terminal.type("\x1b");
  EXPECT_EQ(terminal.waitFor(seconds(10)), 0) << readFileBytes(dir / "err");
}

INSTANTIATE_TEST_SUITE_P(TerminalTypes, TerminalHostKeys, ::testing::Values("xterm", "screen"));

}  // namespace
}  // namespace pluvaro::testing
