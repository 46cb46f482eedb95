// The terminal host in a tmux window without a graphical display: the text screen in the
// terminal, keys from it, graphics modes refused, and the last screen on standard output once
// the run has ended.
#include <gtest/gtest.h>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"

namespace pluvaro::testing {
namespace {

// The probe's line, at row 2 from column 3.
const std::string probeLine = "  Pluvaro terminal probe \u00e9 \u2554\u2550\u2557";

class TerminalTmuxTest : public ::testing::Test {
 protected:
  explicit TerminalTmuxTest(int rows = 25)
      // The shell survives an interrupt typed in the window (a trap with a handler; the probe
      // gets the default disposition back), records the probe's exit status and keeps the window.
      : session("trap : INT; " + shellQuoted(PLUVARO_TERMINAL_PROBE_PATH) + " " + path("log") +
                    " >" + path("out") + " 2>" + path("err") + "; echo $? >" + path("status") +
                    "; exec sleep 600",
                rows) {}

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

// In a terminal taller than the PC's 25 rows, the line below them shows the speed.
class TallTerminalTmuxTest : public TerminalTmuxTest {
 protected:
  TallTerminalTmuxTest() : TerminalTmuxTest(27) {}
  std::string row(int number) {
    std::string screen = session.capture();
    for (int i = 1; i < number; ++i) screen.erase(0, screen.find('\n') + 1);
    return screen.substr(0, screen.find('\n'));
  }
};

TEST_F(TallTerminalTmuxTest, SpeedKeysChangeTheSpeedShownBelowTheScreenAndNeverReachTheProgram) {
  ASSERT_TRUE(logHas("ready\n")) << file("log");
  EXPECT_TRUE(eventually([&] { return row(26) == "Pluvaro — 1 pass/ms"; })) << session.capture();
  session.sendKeys({"C-F12"});
  EXPECT_TRUE(eventually([&] { return row(26) == "Pluvaro — 2 pass/ms"; })) << session.capture();
  session.sendKeys({"C-F11"});
  session.sendKeys({"C-F11"});
  EXPECT_TRUE(eventually([&] { return row(26) == "Pluvaro — 0.5 pass/ms"; })) << session.capture();
  session.sendKeys({"Escape"});
  ASSERT_TRUE(ended()) << file("log");
  EXPECT_EQ(file("log"), "mode 12 refused\nready\nkey 27\nend 0\n");
}

TEST_F(TallTerminalTmuxTest, AResizeRedrawsTheWholeScreen) {
  ASSERT_TRUE(logHas("ready\n")) << file("log");
  ASSERT_TRUE(eventually([&] { return row(2) == probeLine; })) << session.capture();
  // Narrowed, the terminal loses what stood beyond its edge; widened again, all of it is back.
  session.resize(12, 10);
  EXPECT_TRUE(eventually([&] { return row(2) == probeLine.substr(0, 12); })) << session.capture();
  session.resize(80, 27);
  EXPECT_TRUE(eventually([&] { return row(2) == probeLine && row(26) == "Pluvaro — 1 pass/ms"; }))
      << session.capture();
}

}  // namespace
}  // namespace pluvaro::testing
