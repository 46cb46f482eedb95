// The pluvaro executable in a terminal when no graphical display is available.
#include <gtest/gtest.h>

#include "child_process.hpp"
#include "support/sim_run.hpp"
#include "tmux_session.hpp"

namespace pluvaro::testing {
namespace {

// How the run is started: without a display at all, or with one announced that cannot be
// reached (no X server listens on that socket), which makes the window fail to open.
class TerminalPluvaroTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TerminalPluvaroTest, VideoMessageStaysReadableAfterTheProgramEnds) {
  TempDir dir;
  // Trying the display starts SDL, whose D-Bus connection leaves allocations behind at exit.
  const std::string environment =
      GetParam().empty() ? "" : GetParam() + shellQuoted(withoutLeakCheck()) + " ";
  // No configuration file: it is created with the defaults, intro on; the intro's mode 12 is
  // refused by the terminal, and the program ends with the video message.
  TmuxSession session("cd " + shellQuoted(dir.path().string()) + " && " + environment +
                      shellQuoted(PLUVARO_PATH) + "; echo status $?; exec sleep 600");
  std::string screen;
  ASSERT_TRUE(eventually([&] {
    screen = session.capture();
    return screen.find("status ") != std::string::npos;
  })) << screen;
  EXPECT_EQ(screen.substr(0, screen.find("status ")),
            "       Je videokaart heeft niet genoeg geheugen om een grafische\n"
            "       resolutie van 640 x 480 pixels [kleur] weer te geven.\n"
            "       [minimale vereiste is 256 Kb].\n"
            "       Helaas...\n")
      << screen;
  EXPECT_NE(screen.find("status 0\n"), std::string::npos) << screen;
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg").size(), 27u);
}

INSTANTIATE_TEST_SUITE_P(Displays, TerminalPluvaroTest,
                         ::testing::Values("", "env DISPLAY=unix:59999 "),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.empty() ? "NoDisplay" : "UnreachableDisplay";
                         });

}  // namespace
}  // namespace pluvaro::testing
