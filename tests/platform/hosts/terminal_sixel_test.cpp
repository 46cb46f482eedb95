// The terminal host in a pseudo-terminal played by the test: as a sixel terminal the graphics
// modes are shown as pictures that, decoded and laid over each other, equal the screen's pixels;
// switching modes and every way out clear them; a text-only or silent terminal gets the text
// mode alone, as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <optional>

#include "platform/shared/png/palette_png.hpp"
#include "support/pty_terminal.hpp"
#include "support/shots.hpp"
#include "support/sim_run.hpp"
#include "support/sixel_canvas.hpp"

namespace pluvaro::testing {
namespace {

constexpr char probeLine[] = "Pluvaro terminal probe\n";

// Whether the canvas shows `shot` at `pictureWidth` x `pictureHeight` at its top left (the
// mode's 4:3 shape at a whole factor: in the terminal as it starts, 640 x 480 at 1, 320 x 200 at
// 2 with its rows stretched), every pixel the frame's pixel under it, and nothing else.
::testing::AssertionResult showsShot(const SixelCanvas& canvas, const PalettePicture& shot,
                                     int pictureWidth = 640, int pictureHeight = 480) {
  if (shot.width == 0) return ::testing::AssertionFailure() << "no shot";
  int wrong = 0;
  std::string first;
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      Colour wanted;
      if (x < pictureWidth && y < pictureHeight) {
        const Rgb colour = shot.palette[shot.pixel(x * shot.width / pictureWidth,
                                                   y * shot.height / pictureHeight)];
        wanted = Colour{colour.red, colour.green, colour.blue};
      }
      const Colour shown = canvas.at(x, y);
      if (isSixelColour(shown, wanted)) continue;
      if (wrong++ == 0) {
        first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(shown.red) +
                " " + std::to_string(shown.green) + " " + std::to_string(shown.blue) +
                " instead of " + std::to_string(wanted.red) + " " + std::to_string(wanted.green) +
                " " + std::to_string(wanted.blue);
      }
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ, first at " << first;
}

bool isBlank(const SixelCanvas& canvas) {
  return canvas.pictures == 0 &&
         std::all_of(canvas.pixels.begin(), canvas.pixels.end(),
                     [](const Colour& colour) { return colour == Colour{}; });
}

class TerminalSixelTest : public ::testing::Test {
 protected:
  void start(TerminalKind kind) {
    terminal_.emplace(kind,
                      std::vector<std::string>{PLUVARO_TERMINAL_PICTURE_PROBE_PATH,
                                               (scratch / "log").string(), scratch.path().string()},
                      scratch / "out", scratch / "err");
  }
  PtyTerminal& terminal() { return *terminal_; }
  std::string log() { return readFileBytes(scratch / "log"); }
  bool logHas(const std::string& text) {
    return eventually([&] { return log().find(text) != std::string::npos; });
  }
  SixelCanvas canvas() {
    return canvasAfter(terminal().output(), columns_, rows_, PtyTerminal::cellWidth,
                       PtyTerminal::cellHeight);
  }
  // The terminal takes a new size, in which the pictures are `pictureWidth` x `pictureHeight`.
  void resize(int columns, int rows, int pictureWidth, int pictureHeight) {
    terminal().resize(columns, rows);
    columns_ = columns;
    rows_ = rows;
    pictureWidth_ = pictureWidth;
    pictureHeight_ = pictureHeight;
  }
  // Types n and waits for the next phase's line in the log.
  void next(const std::string& line) {
    const std::size_t before = log().size();
    terminal().type("n");
    ASSERT_TRUE(eventually([&] { return log().find(line, before) != std::string::npos; })) << log();
  }

  // The picture of the shot `name` comes, however the drawing was cut into pictures on the way.
  void expectShown(const std::string& name) {
    const PalettePicture shot = loadShot(scratch / name);
    SixelCanvas shown;
    EXPECT_TRUE(eventually(
        [&] {
          shown = canvas();
          return showsShot(shown, shot, pictureWidth_, pictureHeight_);
        },
        std::chrono::seconds(10)))
        << showsShot(shown, shot, pictureWidth_, pictureHeight_).message();
    EXPECT_EQ(shown.undecodable, 0);
  }

  TempDir scratch;
  std::optional<PtyTerminal> terminal_;
  int columns_ = PtyTerminal::columns, rows_ = PtyTerminal::rows;
  int pictureWidth_ = 640, pictureHeight_ = 480;
};

TEST_F(TerminalSixelTest, GraphicsModesShowTheirPixelsAndSwitchingClearsWhatTheOtherLeft) {
  start(TerminalKind::Sixel);
  ASSERT_TRUE(logHas("text\n")) << log();
  EXPECT_EQ(log(), "graphics\ntext\n");
  EXPECT_TRUE(eventually(
      [&] { return terminal().output().find("Pluvaro terminal probe") != std::string::npos; }));
  EXPECT_TRUE(isBlank(canvas()));

  next("shot 12\n");
  expectShown("shot12.png");
  // Only the changes were sent after the first picture.
  EXPECT_GT(canvas().pictures, 1);

  next("shot 13\n");
  expectShown("shot13.png");

  next("text\n");
  EXPECT_TRUE(eventually([&] { return isBlank(canvas()); }));

  terminal().type("\x1b");
  EXPECT_EQ(terminal().waitFor(std::chrono::seconds(20)), 0) << log();
  EXPECT_EQ(readFileBytes(scratch / "out"), probeLine);
}

// A smaller terminal: the terminal is cleared and the picture drawn again whole at the size that
// fits, mode 13's 320 x 200 at a factor of 1 where it had 2; the status line moves to the new
// last row.
TEST_F(TerminalSixelTest, AResizeClearsTheTerminalAndDrawsThePictureAgainAtItsNewSize) {
  start(TerminalKind::Sixel);
  ASSERT_TRUE(logHas("text\n")) << log();
  next("shot 12\n");
  next("shot 13\n");
  expectShown("shot13.png");
  resize(60, 20, 320, 240);
  expectShown("shot13.png");
  const std::vector<SixelCanvas::Text> texts = canvas().texts;
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].row, 20);
  EXPECT_EQ(texts[0].text.rfind("Pluvaro \xE2\x80\x94 ", 0), 0u) << texts[0].text;
  terminal().type("\x1b");
  EXPECT_EQ(terminal().waitFor(std::chrono::seconds(20)), 0) << log();
}

// The ways out of a graphics mode.
enum class WayOut { Esc, StopSignal };
void PrintTo(WayOut way, std::ostream* out) {
  *out << (way == WayOut::Esc ? "Esc" : "SIGTERM");
}

class TerminalSixelEndTest : public TerminalSixelTest,
                             public ::testing::WithParamInterface<WayOut> {};

TEST_P(TerminalSixelEndTest, EveryWayOutClearsThePictureAndRestoresTheTerminal) {
  start(TerminalKind::Sixel);
  ASSERT_TRUE(logHas("text\n")) << log();
  next("shot 12\n");
  expectShown("shot12.png");

  if (GetParam() == WayOut::Esc) {
    terminal().type("\x1b");
  } else {
    terminal().sendSignal(SIGTERM);
  }
  EXPECT_EQ(terminal().waitFor(std::chrono::seconds(20)), 0) << log();
  EXPECT_TRUE(eventually([&] { return log().find("end 0\n") != std::string::npos; })) << log();
  // After the last picture: the normal screen and the cursor are back. The program has ended,
  // but the terminal may still be taking in the last of what it wrote.
  std::string afterPictures;
  EXPECT_TRUE(eventually([&] {
    const std::string output = terminal().output();
    const std::size_t lastPicture = output.rfind("\x1b\\");
    afterPictures = lastPicture == std::string::npos ? output : output.substr(lastPicture);
    return afterPictures.find("\x1b[?1049l") != std::string::npos &&
           afterPictures.find("\x1b[?25h") != std::string::npos;
  })) << afterPictures;
  EXPECT_TRUE(isBlank(canvas()));
  // A graphics mode leaves no lines behind.
  EXPECT_EQ(readFileBytes(scratch / "out"), "");
}

INSTANTIATE_TEST_SUITE_P(WaysOut, TerminalSixelEndTest,
                         ::testing::Values(WayOut::Esc, WayOut::StopSignal),
                         [](const ::testing::TestParamInfo<WayOut>& info) {
                           return info.param == WayOut::Esc ? "Esc" : "StopSignal";
                         });

// Terminals without sixel: one that says so, and one that answers nothing at all.
class TerminalWithoutSixelTest : public TerminalSixelTest,
                                 public ::testing::WithParamInterface<TerminalKind> {};

TEST_P(TerminalWithoutSixelTest, KeepsToTheTextModeAsBefore) {
  start(GetParam());
  ASSERT_TRUE(logHas("text\n")) << log();
  EXPECT_EQ(log(), "text only\ntext\n");
  EXPECT_TRUE(eventually(
      [&] { return terminal().output().find("Pluvaro terminal probe") != std::string::npos; }));
  terminal().type("n");
  terminal().type("\x1b");
  EXPECT_EQ(terminal().waitFor(std::chrono::seconds(20)), 0) << log();
  EXPECT_EQ(terminal().output().find("\x1bP"), std::string::npos);
  EXPECT_EQ(readFileBytes(scratch / "out"), probeLine);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalWithoutSixelTest,
                         ::testing::Values(TerminalKind::TextOnly, TerminalKind::Silent),
                         [](const ::testing::TestParamInfo<TerminalKind>& info) {
                           return info.param == TerminalKind::TextOnly ? "TextOnly" : "Silent";
                         });

}  // namespace
}  // namespace pluvaro::testing
