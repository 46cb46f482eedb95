// The window's icon on a virtual X display: the window announces the 64-pixel desktop icon, pixel
// for pixel, as its _NET_WM_ICON.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared/png/palette_png.hpp"
#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

TEST(SdlWindowIconTest, TheWindowShowsTheDesktopIcon) {
  const Result<PalettePicture> icon = readPalettePng(PLUVARO_WINDOW_ICON_PATH);
  ASSERT_TRUE(icon.ok()) << icon.error();
  std::vector<std::uint32_t> expected = {static_cast<std::uint32_t>(icon->width),
                                         static_cast<std::uint32_t>(icon->height)};
  for (std::uint8_t index : icon->indices) {
    const Rgb colour = icon->palette[index];
    expected.push_back(0xff000000u | static_cast<std::uint32_t>(colour.red) << 16 |
                       static_cast<std::uint32_t>(colour.green) << 8 | colour.blue);
  }

  XvfbDisplay display;
  TempDir dir, scratch;
  // The intro's mode 12 is the first screen; the icon is there from the window's start.
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  ChildProcess pluvaro({PLUVARO_PATH}, options);
  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << readFileBytes(scratch / "err");

  const std::vector<std::uint32_t> shown = display.cardinalProperty(*window, "_NET_WM_ICON");
  ASSERT_GE(shown.size(), 2u) << "no _NET_WM_ICON";
  EXPECT_EQ(shown[0], 64u);
  EXPECT_EQ(shown[1], 64u);
  EXPECT_TRUE(shown == expected) << "the icon's pixels differ from " << PLUVARO_WINDOW_ICON_PATH;
}

}  // namespace
}  // namespace pluvaro::testing
