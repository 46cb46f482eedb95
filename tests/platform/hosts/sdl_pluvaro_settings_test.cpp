// A first start of the pluvaro executable in a window, as a user goes through it: the intro, the
// picture, the settings screen, a changed screen mode saved to pluvaro.cfg and the picture
// restarted in that mode.
#include <gtest/gtest.h>

#include <sstream>
#include <string_view>

#include "services/font.hpp"
#include "support/child_process.hpp"
#include "support/sim_run.hpp"
#include "support/xvfb_display.hpp"

namespace pluvaro::testing {
namespace {

constexpr Colour blue{0, 0, 170}, lightCyan{85, 255, 255};

// The default file, and the same with screen mode 13 in record 1.
const std::string defaultFile = std::string(" 12\0 1 \0 2 \0 0 \0N  \0 1 \0J  ", 27);
const std::string modeThirteenFile = std::string(" 13\0 1 \0 2 \0 0 \0N  \0 1 \0J  ", 27);
// The defaults with the intro off.
const std::string quietFile = std::string(" 12\0 1 \0 2 \0 0 \0N  \0 1 \0N  ", 27);

// Whether `text` stands in `ink` on black from text `row` and `column` (counted from 1) of the
// window's 8 x 16 cells (mode 12). Pixels whose coordinates are both even are not looked at:
// the settings screen's preview walks over those only (diagonal steps of 2 from (480, 250)) and
// may draw on its texts.
bool showsText(const Screenshot& shot, const Rectangle& window, int row, int column,
               std::string_view text, Colour ink) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int left = (column - 1 + static_cast<int>(i)) * 8, top = (row - 1) * 16;
    const auto glyph = glyphRows(16, static_cast<std::uint8_t>(text[i]));
    for (int line = 0; line < 16; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        const int x = left + bit, y = top + line;
        if (x % 2 == 0 && y % 2 == 0) continue;
        const bool on = (glyph[static_cast<std::size_t>(line)] & (0x80 >> bit)) != 0;
        if (shot.at(window.left + x, window.top + y) != (on ? ink : Colour{})) return false;
      }
    }
  }
  return true;
}

// Whether the one-pixel outline of the rectangle from (left, top) to (right, bottom), in window
// pixels, is all `colour`.
bool showsOutline(const Screenshot& shot, const Rectangle& window, int left, int top, int right,
                  int bottom, Colour colour) {
  for (int x = left; x <= right; ++x) {
    if (shot.at(window.left + x, window.top + top) != colour ||
        shot.at(window.left + x, window.top + bottom) != colour) {
      return false;
    }
  }
  for (int y = top; y <= bottom; ++y) {
    if (shot.at(window.left + left, window.top + y) != colour ||
        shot.at(window.left + right, window.top + y) != colour) {
      return false;
    }
  }
  return true;
}

struct LitPixels {
  int standard = 0;  // of the 16 colours
  int beyondSixteen = 0;
  // Lit pixels that differ from their neighbour in their pair of columns (0-1, 2-3, ...): none
  // when each picture pixel is two window pixels wide.
  int unpaired = 0;
};

LitPixels litPixels(const Screenshot& shot, const Rectangle& window) {
  LitPixels lit;
  for (int y = window.top; y < window.top + window.height; ++y) {
    for (int x = window.left; x < window.left + window.width; ++x) {
      const Colour colour = shot.at(x, y);
      if (colour == Colour{}) continue;
      ++(isStandardColour(colour) ? lit.standard : lit.beyondSixteen);
      const int partner = (x - window.left) % 2 == 0 ? x + 1 : x - 1;
      if (shot.at(partner, y) != colour) ++lit.unpaired;
    }
  }
  return lit;
}

bool showsIntro(const Screenshot& shot, const Rectangle& window) {
  // The preview's frame in border colour 1 and the first line of the title.
  return showsOutline(shot, window, 49, 49, 151, 141, blue) &&
         showsText(shot, window, 9, 29, "Pluvaro &", lightCyan);
}

class SdlPluvaroSettingsTest : public ::testing::Test {
 protected:
  // Waits for a screenshot for which `wanted` holds; the last one taken.
  template <class Wanted>
  std::optional<Screenshot> screenshotWhen(Wanted wanted) {
    std::optional<Screenshot> shot;
    eventually(
        [&] {
          shot = display.screenshot();
          return shot && wanted(*shot);
        },
        std::chrono::seconds(60));
    return shot;
  }

  void type(const std::string& window, const std::vector<std::string>& keys) {
    display.run({"xdotool", "windowfocus", "--sync", window});
    std::vector<std::string> command{"xdotool", "key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    display.run(command);
  }

  std::string errors() { return readFileBytes(scratch / "err"); }

  XvfbDisplay display;
  TempDir dir, scratch;
};

TEST_F(SdlPluvaroSettingsTest, IntroThenSettingsSaveModeThirteenAndRestartThePictureInIt) {
  ChildOptions options = display.windowChildOptions(scratch / "err");
  options.workingDirectory = dir.path();
  ChildProcess pluvaro({PLUVARO_PATH}, options);

  const std::optional<std::string> window = display.findWindow("Pluvaro");
  ASSERT_TRUE(window) << errors();
  const std::optional<Rectangle> area = display.windowRectangle(*window);
  ASSERT_TRUE(area);
  ASSERT_EQ(area->width, 640);
  ASSERT_EQ(area->height, 480);

  // No pluvaro.cfg: the default file is written, and it has the intro on.
  std::optional<Screenshot> shot =
      screenshotWhen([&](const Screenshot& s) { return showsIntro(s, *area); });
  ASSERT_TRUE(shot && showsIntro(*shot, *area)) << errors();
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg"), defaultFile);

  // Any key ends the intro; the first picture (mode 12, 16 colours) starts once its dots show.
  type(*window, {"space"});
  shot = screenshotWhen([&](const Screenshot& s) {
    const LitPixels lit = litPixels(s, *area);
    return !showsIntro(s, *area) && lit.standard > 0 && lit.beyondSixteen == 0;
  });
  ASSERT_TRUE(shot) << errors();
  ASSERT_FALSE(showsIntro(*shot, *area));
  ASSERT_GT(litPixels(*shot, *area).standard, 0) << errors();
  EXPECT_EQ(litPixels(*shot, *area).beyondSixteen, 0);

  type(*window, {"F1"});
  shot = screenshotWhen(
      [&](const Screenshot& s) { return showsText(s, *area, 4, 4, "Instellingen:", lightCyan); });
  ASSERT_TRUE(shot && showsText(*shot, *area, 4, 4, "Instellingen:", lightCyan)) << errors();

  // Field 1, the screen mode: 13 is accepted; Esc saves all seven records.
  type(*window, {"1", "3", "Return"});
  type(*window, {"Escape"});
  EXPECT_TRUE(eventually([&] { return readFileBytes(dir / "pluvaro.cfg") == modeThirteenFile; }))
      << ::testing::PrintToString(readFileBytes(dir / "pluvaro.cfg"));

  // The picture restarts in mode 13: colours beyond the 16, 320 pixels stretched across the
  // window's 640, nothing outside the window.
  shot = screenshotWhen([&](const Screenshot& s) { return litPixels(s, *area).beyondSixteen > 0; });
  ASSERT_TRUE(shot) << errors();
  const LitPixels lit = litPixels(*shot, *area);
  EXPECT_GT(lit.beyondSixteen, 0);
  EXPECT_EQ(lit.unpaired, 0);
  const Box box = nonBlackBox(*shot);
  EXPECT_GE(box.left, area->left);
  EXPECT_GE(box.top, area->top);
  EXPECT_LT(box.right, area->left + area->width);
  EXPECT_LT(box.bottom, area->top + area->height);

  type(*window, {"Escape"});
  EXPECT_EQ(pluvaro.waitFor(std::chrono::seconds(30)), 0) << errors();
  EXPECT_EQ(readFileBytes(dir / "pluvaro.cfg"), modeThirteenFile);
}

// Two windows in one folder: the second saves screen mode 13, then the first saves what it read
// at its start (mode 12) over it. The save stays as the program makes it, but the first window
// says so in its title and on standard error; the second, whose save replaced nothing, does not.
TEST_F(SdlPluvaroSettingsTest, ASecondWindowsSavedSettingsAreNotUndoneWithoutAWord) {
  writeFileBytes(dir / "pluvaro.cfg", quietFile);
  const auto start = [&](const std::string& name) {
    ChildOptions options = display.windowChildOptions(scratch / name);
    options.workingDirectory = dir.path();
    return std::make_unique<ChildProcess>(std::vector<std::string>{PLUVARO_PATH}, options);
  };
  // The window of the program started last: the one titled Pluvaro that is not `other`.
  const auto newWindow = [&](const std::string& other) {
    std::string found;
    eventually([&] {
      std::istringstream tree(display.run({"xwininfo", "-root", "-tree"}));
      for (std::string line; std::getline(tree, line);) {
        std::istringstream words(line);
        std::string id, title;
        words >> id >> title;
        if (title == "\"Pluvaro" && id != other) found = id;
      }
      return !found.empty();
    });
    return found;
  };
  const auto first = start("first.err");
  const std::string firstWindow = newWindow("");
  ASSERT_NE(firstWindow, "") << readFileBytes(scratch / "first.err");
  const auto second = start("second.err");
  const std::string secondWindow = newWindow(firstWindow);
  ASSERT_NE(secondWindow, "") << readFileBytes(scratch / "second.err");
  // Side by side as far as the screen allows, the second on top where they overlap.
  display.run({"xdotool", "windowmove", "--sync", firstWindow, "0", "0"});
  display.run({"xdotool", "windowmove", "--sync", secondWindow, "384", "288"});
  // Keys typed before the picture draws are discarded: waits for it (not the settings form).
  const auto typeWhenDrawing = [&](const std::string& window,
                                   const std::vector<std::string>& keys) {
    const std::optional<Rectangle> area = display.windowRectangle(window);
    ASSERT_TRUE(area);
    const auto drawing = [&](const Screenshot& s) {
      return litPixels(s, *area).standard > 0 &&
             !showsText(s, *area, 4, 4, "Instellingen:", lightCyan);
    };
    ASSERT_TRUE(drawing(*screenshotWhen(drawing)));
    type(window, keys);
  };
  // The settings form opened, `keys` typed in it, and saved by Esc.
  const auto saveFrom = [&](const std::string& window, const std::vector<std::string>& keys) {
    typeWhenDrawing(window, {"F1"});
    const std::optional<Rectangle> area = display.windowRectangle(window);
    ASSERT_TRUE(area);
    const auto form = [&](const Screenshot& s) {
      return showsText(s, *area, 4, 4, "Instellingen:", lightCyan);
    };
    ASSERT_TRUE(form(*screenshotWhen(form)));
    type(window, keys);
    type(window, {"Escape"});
  };

  saveFrom(secondWindow, {"1", "3", "Return"});
  const std::string modeThirteen = std::string(" 13") + quietFile.substr(3);
  ASSERT_TRUE(eventually([&] { return readFileBytes(dir / "pluvaro.cfg") == modeThirteen; }))
      << ::testing::PrintToString(readFileBytes(dir / "pluvaro.cfg"));
  EXPECT_EQ(display.windowTitle(secondWindow).find("another program"), std::string::npos);

  saveFrom(firstWindow, {});
  EXPECT_TRUE(eventually([&] { return readFileBytes(dir / "pluvaro.cfg") == quietFile; }));
  EXPECT_TRUE(eventually([&] {
    return display.windowTitle(firstWindow)
               .find(
                   "another program changed pluvaro.cfg meanwhile: this save replaced its "
                   "screen mode") != std::string::npos;
  })) << display.windowTitle(firstWindow);

  for (const std::string& window : {firstWindow, secondWindow}) {
    typeWhenDrawing(window, {"Escape"});
  }
  EXPECT_EQ(first->waitFor(std::chrono::seconds(30)), 0);
  EXPECT_EQ(second->waitFor(std::chrono::seconds(30)), 0);
  EXPECT_NE(readFileBytes(scratch / "first.err")
                .find("pluvaro: another program (a second Pluvaro in the same folder?) changed the "
                      "screen mode in pluvaro.cfg in " +
                      dir.path().string() + " after this one had read the file"),
            std::string::npos)
      << readFileBytes(scratch / "first.err");
  EXPECT_EQ(readFileBytes(scratch / "second.err").find("another program"), std::string::npos)
      << readFileBytes(scratch / "second.err");
}

}  // namespace
}  // namespace pluvaro::testing
