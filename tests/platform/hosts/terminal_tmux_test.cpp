// The terminal host in a tmux window without a graphical display: the text screen in the
// terminal, keys from it, graphics modes refused, and the last screen on standard output once
// the run has ended.
#include <gtest/gtest.h>

#include "child_process.hpp"
#include "support/sim_run.hpp"
#include "tmux_session.hpp"

namespace pluvaro::testing {
namespace {

// The probe's line, at row 2 from column 3.
const std::string probeLine = "  Pluvaro terminal probe \u00e9 \u2554\u2550\u2557";

class TerminalTmuxTest : public ::testing::Test {
 protected:
  TerminalTmuxTest()
      // The shell survives an interrupt typed in the window (a trap with a handler; the probe
      // gets the default disposition back), records the probe's exit status and keeps the window.
      : session("trap : INT; " + shellQuoted(PLUVARO_TERMINAL_PROBE_PATH) + " " + path("log") +
                " >" + path("out") + " 2>" + path("err") + "; echo $? >" + path("status") +
                "; exec sleep 600") {}

  std::string path(const std::string& name) { return shellQuoted((scratch / name).string()); }
  std::string file(const std::string& name) { return readFileBytes(scratch / name); }
  bool logHas(const std::string& text) {
    return eventually([&] { return file("log").find(text) != std::string::npos; });
  }
  bool ended() {
    return eventually([&] { return !file("status").empty(); });
  }

  TempDir scratch;
  TmuxSession session;
};

TEST_F(TerminalTmuxTest, ShowsTheTextScreenTakesKeysAndLeavesTheLastScreenOnOutput) {
  ASSERT_TRUE(logHas("ready\n")) << file("log");
  EXPECT_NE(file("log").find("mode 12 refused\n"), std::string::npos);
  EXPECT_TRUE(eventually([&] {
    const std::string screen = session.capture();
    return screen.find("\n" + probeLine + "\n") != std::string::npos;
  })) << session.capture();
  // The program has the terminal's alternate screen, without a cursor.
  EXPECT_EQ(session.format("#{alternate_on} #{cursor_flag}"), "1 0\n");

  session.sendKeys({"F1"});
  session.sendKeys({"Up"});
  session.sendKeys({"J"});
  session.sendKeys({"BSpace"});
  session.sendKeys({"Escape"});
  ASSERT_TRUE(ended()) << file("log");
  EXPECT_EQ(file("log"),
            "mode 12 refused\nready\nkey 0 59\nkey 0 72\nkey 74\nkey 8\nkey 27\nend 0\n");
  EXPECT_EQ(file("status"), "0\n");
  EXPECT_EQ(session.format("#{alternate_on} #{cursor_flag}"), "0 1\n");
  // Standard output is a file here: the lines come without colours.
  EXPECT_EQ(file("out"), probeLine + "\n");
}

TEST_F(TerminalTmuxTest, InterruptEndsTheRunInOrder) {
  ASSERT_TRUE(logHas("ready\n")) << file("log");
  session.sendKeys({"C-c"});
  ASSERT_TRUE(ended()) << file("log");
  EXPECT_EQ(file("status"), "0\n");
  EXPECT_NE(file("log").find("end 0\n"), std::string::npos);
  EXPECT_EQ(file("out"), probeLine + "\n");
}

}  // namespace
}  // namespace pluvaro::testing
