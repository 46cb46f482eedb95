// pluvaro in a real sixel terminal: xterm as a VT340 on a virtual X display, with its default
// size and font and pluvaro's default settings, shows the graphics modes' pictures; Esc takes
// them away and gives the terminal back with its cursor.
#include <gtest/gtest.h>

#include <algorithm>

#include "child_process.hpp"
#include "support/sim_run.hpp"
#include "tmux_session.hpp"  // shellQuoted
#include "xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

std::size_t litPixels(const Screenshot& shot) {
  return static_cast<std::size_t>(std::count_if(shot.pixels.begin(), shot.pixels.end(),
                                                [](const Colour& colour) { return colour != Colour{}; }));
}

TEST(TerminalXtermTest, ShowsThePictureInAVt340AndEscRestoresTheTerminal) {
  XvfbDisplay display;
  TempDir dir;
  // Without borders, on a black background at the screen's top left; pluvaro does not see the
  // display, so it takes the terminal.
  const std::string command = "cd " + shellQuoted(dir.path().string()) + " && env -u DISPLAY " +
                              shellQuoted(PLUVARO_PATH) + " 2>err; echo $? >status; exec sleep 600";
  ChildOptions options;
  options.setEnvironment = {display.environment(), withoutLeakCheck()};
  options.unsetEnvironment = {"WAYLAND_DISPLAY", "TMUX", "STY"};
  ChildProcess xterm({"xterm", "-ti", "vt340", "-T", "pluvaro-xterm", "-bg", "black", "-fg",
                      "white", "-b", "0", "-bw", "0", "-geometry", "+0+0", "-e", "sh", "-c",
                      command},
                     options);
  const std::optional<std::string> window = display.findWindow("pluvaro-xterm");
  ASSERT_TRUE(window);
  const std::optional<Rectangle> area = display.windowRectangle(*window);
  ASSERT_TRUE(area);

  // The intro's picture, at 4:3 within the terminal's cells, at its top left.
  std::optional<Screenshot> shot;
  Box box;
  EXPECT_TRUE(eventually([&] {
    shot = display.screenshot();
    if (!shot) return false;
    box = nonBlackBox(*shot);
    return litPixels(*shot) > 1000 && isStandardColour(shot->at((box.left + box.right) / 2, box.top));
  })) << box;
  // Clear of the last of xterm's 24 rows, so that the terminal never scrolls.
  EXPECT_LT(box.right, area->width);
  EXPECT_LT(box.bottom, area->height - area->height / 24);
  EXPECT_LE(box.left, 60);
  EXPECT_LE(box.top, 60);

  // Any key starts the pictures; their dots spread.
  display.run({"xdotool", "windowfocus", "--sync", *window});
  display.run({"xdotool", "key", "space"});
  const std::size_t introLit = litPixels(*shot);
  EXPECT_TRUE(eventually([&] {
    shot = display.screenshot();
    return shot && litPixels(*shot) > 4 * introLit;
  })) << (shot ? litPixels(*shot) : 0);

  display.run({"xdotool", "key", "Escape"});
  ASSERT_TRUE(eventually([&] { return !readFileBytes(dir / "status").empty(); }))
      << readFileBytes(dir / "err");
  EXPECT_EQ(readFileBytes(dir / "status"), "0\n");
  // Nothing left of the picture: only the cursor, back at the top left.
  EXPECT_TRUE(eventually([&] {
    shot = display.screenshot();
    if (!shot) return false;
    box = nonBlackBox(*shot);
    return box.left == 0 && box.top == 0 && box.width() <= 12 && box.height() <= 24;
  })) << box;
}

}  // namespace
}  // namespace pluvaro::testing
