// pluvaro in a real sixel terminal: xterm as a VT340 on a virtual X display, with its default
// size and font and pluvaro's default settings, shows the graphics modes' pictures; Esc takes
// them away and gives the terminal back with its cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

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
  cut.pixels.resize(static_cast<std::size_t>(cut.width) * cut.height);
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
  options.setEnvironment = {display.environment(), leakCheckOfOwnCode()};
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

// The text on xterm's screen, as xterm itself writes it out (its print-immediate action, bound to
// F20, which never reaches the terminal's program; typed into the window with the focus): one line
// per row, without the pictures.
std::string screenText(XvfbDisplay& display, const std::string& window,
                       const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("screen")) std::filesystem::remove(entry);
  }
  std::string text;
  // Again, with the focus given back, when a busy display let the key go elsewhere.
  for (int attempt = 0; attempt < 5 && text.empty(); ++attempt) {
    display.run({"xdotool", "windowfocus", "--sync", window});
    display.run({"xdotool", "key", "F20"});
    eventually(
        [&] {
          for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename().string().starts_with("screen")) {
              text = readFileBytes(entry);
            }
          }
          return !text.empty();
        },
        std::chrono::seconds(5));
  }
  return text;
}

// The rows that hold more than blanks.
std::vector<std::string> writtenRows(const std::string& text) {
  std::vector<std::string> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) rows.push_back(line);
  }
  return rows;
}

// The speed keys and Ctrl+F6's message, below pictures that the terminal draws in between: the
// last row reads only the status, whole, and nothing of it lands elsewhere.
TEST(TerminalXtermTest, TheStatusLineBelowThePicturesStaysWhole) {
  for (const char* geometry : {"80x24", "100x40"}) {
    SCOPED_TRACE(geometry);
    XvfbDisplay display;
    TempDir dir;
    const std::string command = "cd " + shellQuoted(dir.path().string()) + " && HOME=. env -u " +
                                "DISPLAY " + shellQuoted(PLUVARO_PATH) + "; exec sleep 600";
    ChildOptions options;
    options.setEnvironment = {display.environment(), leakCheckOfOwnCode()};
    options.unsetEnvironment = {"WAYLAND_DISPLAY", "TMUX", "STY", "XDG_CONFIG_HOME"};
    ChildProcess xterm({"xterm", "-ti", "vt340", "-T", "pluvaro-xterm", "-geometry",
                        std::string(geometry) + "+0+0", "-xrm",
                        "XTerm*printFileImmediate: " + (dir / "screen").string(), "-xrm",
                        "XTerm*printOptsImmediate: 1", "-xrm",
                        "XTerm*VT100.translations: #override <Key>F20: print-immediate()", "-e",
                        "sh", "-c", command},
                       options);
    const std::optional<std::string> window = display.findWindow("pluvaro-xterm");
    ASSERT_TRUE(window);
    // Once pluvaro runs in it, xterm's window is surely mapped and can take the focus.
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(dir / "pluvaro.cfg"); }));
    // Each key into xterm's window, whose focus a busy display may have let go.
    const auto press = [&](const std::string& key) {
      display.run({"xdotool", "windowfocus", "--sync", *window});
      display.run({"xdotool", "key", key});
    };
    press("space");
    // One at a time, with pictures sent between them.
    for (const char* key : {"ctrl+F11", "ctrl+F11", "ctrl+F11", "ctrl+F11", "ctrl+F12", "ctrl+F12",
                            "ctrl+F12", "ctrl+F12", "ctrl+F12", "ctrl+F12"}) {
      press(key);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::vector<std::string> rows;
    EXPECT_TRUE(eventually([&] {
      rows = writtenRows(screenText(display, *window, dir.path()));
      return rows == std::vector<std::string>{"Pluvaro \xE2\x80\x94 8 pass/ms"};
    })) << ::testing::PrintToString(rows);

    press("ctrl+F6");
    EXPECT_TRUE(eventually([&] {
      rows = writtenRows(screenText(display, *window, dir.path()));
      static const std::regex saved(
          "Pluvaro \xE2\x80\x94 saved pluvaro-[0-9]{8}-[0-9]{6}\\.png and \\.sh in /.*");
      return rows.size() == 1 && std::regex_match(rows[0], saved);
    })) << ::testing::PrintToString(rows);

    // Mode 9 from the settings form (80 columns, as mode 12): its picture replaces mode 12's, and
    // the status line is still whole at the next change.
    for (const char* key : {"F1", "9", "Return", "Escape"}) {
      press(key);
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    ASSERT_TRUE(eventually([&] { return readFileBytes(dir / "pluvaro.cfg").starts_with(" 9 "); }))
        << ::testing::PrintToString(writtenRows(screenText(display, *window, dir.path())));
    std::this_thread::sleep_for(std::chrono::seconds(2));  // the message's time
    press("ctrl+F12");
    EXPECT_TRUE(eventually([&] {
      rows = writtenRows(screenText(display, *window, dir.path()));
      return rows == std::vector<std::string>{"Pluvaro \xE2\x80\x94 16 pass/ms"};
    })) << ::testing::PrintToString(rows);
  }
}

}  // namespace
}  // namespace pluvaro::testing
