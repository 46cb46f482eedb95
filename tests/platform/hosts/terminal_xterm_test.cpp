// pluvaro in a real sixel terminal: xterm as a VT340 on a virtual X display, with its default
// size and font and pluvaro's default settings, shows the graphics modes' pictures; Esc takes
// them away and gives the terminal back with its cursor.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/tmux_session.hpp"  // shellQuoted
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

// The screenshot above row `bottom`: the last of xterm's rows shows the speed below the picture.
Screenshot above(const Screenshot& shot, int bottom) {
  Screenshot cut = shot;
  cut.height = std::min(shot.height, bottom);
  cut.pixels.resize(static_cast<std::size_t>(cut.width * cut.height));
  return cut;
}

std::size_t litPixels(const Screenshot& shot) {
  return static_cast<std::size_t>(
      std::count_if(shot.pixels.begin(), shot.pixels.end(),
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
  ChildProcess xterm(
      {"xterm", "-ti", "vt340", "-T", "pluvaro-xterm", "-bg", "black", "-fg", "white", "-b", "0",
       "-bw", "0", "-geometry", "+0+0", "-e", "sh", "-c", command},
      options);
  const std::optional<std::string> window = display.findWindow("pluvaro-xterm");
  ASSERT_TRUE(window);
  const std::optional<Rectangle> area = display.windowRectangle(*window);
  ASSERT_TRUE(area);

  const int lastRow = area->height - area->height / 24;
  std::optional<Screenshot> shot;
  const auto picture = [&] {
    shot = display.screenshot();
    if (shot) shot = above(*shot, lastRow);
    return shot.has_value();
  };

  // The intro's picture, in the 16 colours at the top left, clear of the last row (so that the
  // terminal never scrolls). The default 80 x 24 cells of 6 x 13 pixels are too small for
  // 640 x 480: the picture is made smaller.
  Box box;
  EXPECT_TRUE(eventually([&] {
    if (!picture()) return false;
    box = nonBlackBox(*shot);
    return litPixels(*shot) > 1000 &&
           isStandardColour(shot->at((box.left + box.right) / 2, box.top));
  })) << box;
  // At 4:3 within the height above the last row.
  EXPECT_LT(box.right, lastRow * 4 / 3);
  const std::size_t introLit = litPixels(*shot);

  // Any key starts the pictures: the intro goes, and the dots of the first picture spread.
  display.run({"xdotool", "windowfocus", "--sync", *window});
  display.run({"xdotool", "key", "space"});
  std::size_t firstLit = 0;
  EXPECT_TRUE(eventually([&] {
    if (!picture()) return false;
    firstLit = litPixels(*shot);
    return firstLit > 20 && firstLit < introLit / 2;
  })) << firstLit;
  EXPECT_TRUE(eventually([&] { return picture() && litPixels(*shot) > firstLit + 20; }));

  display.run({"xdotool", "key", "Escape"});
  ASSERT_TRUE(eventually([&] { return !readFileBytes(dir / "status").empty(); }))
      << readFileBytes(dir / "err");
  EXPECT_EQ(readFileBytes(dir / "status"), "0\n");
  EXPECT_TRUE(readFileBytes(dir / "err")
                  .ends_with("), so the terminal shows the pictures as sixel graphics\n"))
      << readFileBytes(dir / "err");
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
