// The screen saver's windows: one over each monitor as it lies in the virtual screen, the main
// monitor's first, whatever the sizes, the DPIs and where the others lie around it.
#include "platform/devices/windows/saver_windows.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace pluvaro {

// GoogleTest finds this operator by argument-dependent lookup, so it stands in pluvaro itself and
// not in the unnamed namespace below. It prints the size before the place, while the initialisers
// give left, top, width, height: {-3840, -500, 3840, 2160} reads "3840 x 2160 at -3840,-500".
std::ostream& operator<<(std::ostream& out, const ScreenArea& area) {
  return out << area.width << " x " << area.height << " at " << area.left << "," << area.top;
}

namespace {

// The main monitor's area moves to the front and the others keep the order in which they were
// listed. Monitors that share one area get a single window between them.
TEST(SaverWindowsTest, OneWindowOverEachMonitorTheMainOneFirst) {
  struct Case {
    std::string what;
    std::vector<DisplayMonitor> monitors;
    ScreenArea virtualScreen;
    std::vector<ScreenArea> windows;
  };
  // The virtual screen is the box around all monitors, in coordinates whose origin is the main
  // monitor's corner, hence the negative places. In the L it runs from -1600 to 1280 + 1080 =
  // 2360, a width of 3960. It becomes a window only when the list is empty.
  const std::vector<Case> cases{
      {"one monitor", {{{0, 0, 1920, 1080}, true}}, {0, 0, 1920, 1080}, {{0, 0, 1920, 1080}}},
      {"side by side, the same size",
       {{{0, 0, 1920, 1080}, true}, {{1920, 0, 1920, 1080}, false}},
       {0, 0, 3840, 1080},
       {{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}},
      {"stacked, the second above the main one",
       {{{0, 0, 1366, 768}, true}, {{0, -1080, 1920, 1080}, false}},
       {0, -1080, 1920, 1848},
       {{0, 0, 1366, 768}, {0, -1080, 1920, 1080}}},
      // A 4K monitor at 200 % and a laptop's at 150 % give their physical pixels.
      {"left of the main one, listed first, other sizes and DPIs",
       {{{-3840, -500, 3840, 2160}, false}, {{0, 0, 2880, 1800}, true}},
       {-3840, -500, 6720, 2300},
       {{0, 0, 2880, 1800}, {-3840, -500, 3840, 2160}}},
      {"three in an L, one turned upright",
       {{{0, 0, 1280, 1024}, true},
        {{1280, -400, 1080, 1920}, false},
        {{-1600, 0, 1600, 900}, false}},
       {-1600, -400, 3960, 1920},
       {{0, 0, 1280, 1024}, {1280, -400, 1080, 1920}, {-1600, 0, 1600, 900}}},
      {"two mirrored on one area",
       {{{0, 0, 1920, 1080}, true}, {{0, 0, 1920, 1080}, false}, {{1920, 0, 800, 600}, false}},
       {0, 0, 2720, 1080},
       {{0, 0, 1920, 1080}, {1920, 0, 800, 600}}},
      {"none marked main: in their order",
       {{{1024, 0, 1024, 768}, false}, {{0, 0, 1024, 768}, false}},
       {0, 0, 2048, 768},
       {{1024, 0, 1024, 768}, {0, 0, 1024, 768}}},
      {"a monitor with no area is left out",
       {{{0, 0, 0, 0}, false}, {{0, 0, 800, 600}, true}},
       {0, 0, 800, 600},
       {{0, 0, 800, 600}}},
      {"no monitor listed: the virtual screen", {}, {-100, 0, 1700, 900}, {{-100, 0, 1700, 900}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saverWindowAreas(c.monitors, c.virtualScreen), c.windows) << c.what;
  }
}

}  // namespace
}  // namespace pluvaro
