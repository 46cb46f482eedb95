// The pluvaro executable in a window on a virtual X display.
#include <gtest/gtest.h>

#include "child_process.hpp"
#include "support/sim_run.hpp"
#include "xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

// The default settings with the intro switched off (record 7 "N  "): mode 12, one field.
const std::string introOffFile = std::string(" 12\0 1 \0 2 \0 0 \0N  \0 1 \0N  ", 27);

// The number of lit pixels in the window; -1 when a lit pixel is not one of the 16 colours.
int litPixels(const Screenshot& shot, const Rectangle& window) {
  int lit = 0;
  for (int y = window.top; y < window.top + window.height; ++y) {
    for (int x = window.left; x < window.left + window.width; ++x) {
      const Colour colour = shot.at(x, y);
      if (colour == Colour{}) continue;
      if (!isStandardColour(colour)) return -1;
      ++lit;
    }
  }
  return lit;
}

TEST(SdlPluvaroTest, PictureGrowsInModeTwelveAndEscEndsTheProgram) {
  XvfbDisplay display;
  TempDir dir, scratch;
  writeFileBytes(dir / "pluvaro.cfg", introOffFile);
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  ChildProcess pluvaro({PLUVARO_PATH}, options);

  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");
  const std::optional<Rectangle> area = display.windowRectangle(*window);
  ASSERT_TRUE(area);
  EXPECT_EQ(area->width * 3, area->height * 4);

  int first = 0;
  ASSERT_TRUE(eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    first = shot ? litPixels(*shot, *area) : 0;
    return first > 0;
  }));
  int later = 0;
  EXPECT_TRUE(eventually([&] {
    const std::optional<Screenshot> shot = display.screenshot();
    later = shot ? litPixels(*shot, *area) : 0;
    return later > first;
  })) << first
      << " lit pixels, then " << later;

  display.run({"xdotool", "windowfocus", "--sync", *window});
  display.run({"xdotool", "key", "Escape"});
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(20)), 0) << readFileBytes(scratch / "err");
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg"), introOffFile);
}

TEST(SdlPluvaroTest, RefusesArguments) {
  const RunResult result = runProcess(PLUVARO_PATH, {"--help"});
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_NE(result.err.find("usage: pluvaro"), std::string::npos);
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace pluvaro::testing
