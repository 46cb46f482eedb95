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
          : GetParam().environment + shellQuoted(withoutLeakCheck()) + " ";
  // No configuration file: it is created with the defaults, intro on; the intro's mode 12 is
  // refused by the terminal, and the program ends with the video message.
  TmuxSession session("cd " + shellQuoted(dir.path().string()) + " && " + environment +
                      shellQuoted(PLUVARO_PATH) + "; echo status $?; exec sleep 600");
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
  // Then, from standard error, one line (wrapped at the window's 80 columns) on why there is no
  // window.
  std::string note = screen.substr(message.size(), screen.find("status ") - message.size());
  std::erase(note, '\n');
  EXPECT_TRUE(note.starts_with("pluvaro: no graphical display (" + GetParam().why)) << note;
  EXPECT_TRUE(note.ends_with("), so the terminal shows text mode only")) << note;
  EXPECT_NE(screen.find("status 0\n"), std::string::npos) << screen;
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg").size(), 27u);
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
