// The pluvaro executable in a terminal when no graphical display is available.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"

namespace pluvaro::testing {
namespace {

// How the run is started: without a display at all, or with one announced that cannot be
// reached (no X server listens on that socket), which makes the window fail to open; and how
// the line below the restored terminal names the missing display.
struct DisplayCase {
  std::string environment;
  std::string why;
  friend void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.environment; }
};

class TerminalPluvaroTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(TerminalPluvaroTest, VideoMessageStaysReadableAfterTheProgramEnds) {
  TempDir dir;
  // Trying the display starts SDL, whose D-Bus connection leaves allocations behind at exit.
  const std::string environment =
      GetParam().environment.empty()
          ? ""
          : GetParam().environment + shellQuoted(leakCheckOfOwnCode()) + " ";
  // No configuration file: it is created with the defaults, intro on; the intro's mode 12 is
  // refused by the terminal, and the program ends with the video message.
  TmuxSession session("cd " + shellQuoted(dir.path().string()) + " && " + environment +
                      shellQuoted(PLUVARO_PATH) +
                      " 2>err; s=$?; cat err; echo status $s; exec sleep 600");
  std::string screen;
  ASSERT_TRUE(eventually([&] {
    screen = session.capture();
    return screen.find("status ") != std::string::npos;
  })) << screen;
  const std::string message =
      "       Je videokaart heeft niet genoeg geheugen om een grafische\n"
      "       resolutie van 640 x 480 pixels [kleur] weer te geven.\n"
      "       [minimale vereiste is 256 Kb].\n"
      "       Helaas...\n";
  ASSERT_EQ(screen.substr(0, message.size()), message) << screen;
  // Then, from standard error (wrapped at the window's 80 columns), a line on why there is no
  // window and one on what to do.
  std::string note = screen.substr(message.size(), screen.find("status ") - message.size());
  std::erase(note, '\n');
  EXPECT_TRUE(note.starts_with("pluvaro: no graphical display (" + GetParam().why)) << note;
  const std::string textOnly = "), so the terminal shows text mode only";
  const std::string advice =
      "pluvaro: the title screen needs 640 x 480 graphics, hence the message above; for the "
      "pictures, start pluvaro in a window (a graphical display) or in a terminal that shows "
      "sixel graphics (xterm -ti vt340, mlterm, foot, WezTerm); or, to have the settings form "
      "(F1) here in text mode, switch the title screen off: ";
  EXPECT_NE(note.find(textOnly + "pluvaro: the title screen needs"), std::string::npos) << note;
  // The lines as written, unwrapped.
  const std::string err = readFileBytes(dir / "err");
  const std::size_t adviceAt = err.find(textOnly + "\n" + advice);
  ASSERT_NE(adviceAt, std::string::npos) << err;
  EXPECT_NE(screen.find("status 0\n"), std::string::npos) << screen;
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg").size(), 27u);

  // The advice taken as written: the title screen goes off, and the program runs in text mode,
  // with its settings form on F1.
  std::string command = err.substr(adviceAt + textOnly.size() + 1 + advice.size());
  command.pop_back();  // the line end
  TmuxSession again("cd " + shellQuoted(dir.path().string()) + " && " + command + " && " +
                    environment + shellQuoted(PLUVARO_PATH) + " 2>err; exec sleep 600");
  ASSERT_TRUE(eventually([&] { return again.format("#{alternate_on}") == "1\n"; }))
      << again.capture();
  // Keys typed before the first picture begins are discarded: F1 until the form shows.
  EXPECT_TRUE(eventually([&] {
    screen = again.capture();
    if (screen.find("Instellingen") != std::string::npos) return true;
    again.sendKeys({"F1"});
    return false;
  })) << screen;
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg").substr(24), "N  ");
  // Esc saves the form; then, once the pictures run again, Esc leaves.
  EXPECT_TRUE(eventually([&] {
    again.sendKeys({"Escape"});
    return readFileBytes(dir / "err")
        .ends_with(
            "pluvaro: the graphics modes stay blank here; for "
            "the pictures, start pluvaro in a window (a "
            "graphical display) or in a terminal that shows "
            "sixel graphics (xterm -ti vt340, mlterm, foot, "
            "WezTerm)\n");
  })) << readFileBytes(dir / "err");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, TerminalPluvaroTest,
    ::testing::Values(DisplayCase{"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
                      DisplayCase{"env DISPLAY=unix:59999 ",
                                  "could not open DISPLAY=unix:59999: "}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) {
      return info.param.environment.empty() ? "NoDisplay" : "UnreachableDisplay";
    });

}  // namespace
}  // namespace pluvaro::testing
