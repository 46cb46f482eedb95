// The graphics modes as sixel pictures: their size in the terminal, and what is sent again after
// a change (only the cells it touches), decoded as a terminal would show it.
#include "platform/devices/terminal/terminal_picture.hpp"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "support/sixel_canvas.hpp"

namespace pluvaro {
namespace {

struct SizeCase {
  int sourceWidth, sourceHeight;
  std::int64_t areaWidth, areaHeight;
  PictureSize expected;
};

TEST(SixelPictureSizeTest, FourByThreeAtTheLargestWholeFactorOrFittedWhenTooSmall) {
  const std::vector<SizeCase> cases{
      {640, 480, 800, 575, {640, 480}},
      {640, 480, 1300, 1000, {1280, 960}},
      // Non-square pixels are stretched to 4:3 at a whole factor of the width.
      {320, 200, 800, 575, {640, 480}},
      {320, 200, 959, 719, {640, 480}},
      {320, 200, 960, 720, {960, 720}},
      {640, 350, 800, 575, {640, 480}},
      {640, 200, 640, 480, {640, 480}},
      // Too small for the mode's width (xterm's 80 x 24 cells of 6 x 13): fitted at 4:3.
      {640, 480, 480, 294, {392, 294}},
      {640, 480, 0, 100, {}},
      {640, 480, 100, -5, {}},
      // However large the terminal (65535 cells of 256 pixels), the picture is at most six
      // times mode 12's.
      {640, 480, 65535LL * 256, 65535LL * 512, {3840, 2880}},
      {320, 200, 16000, 4600, {3840, 2880}},
  };
  for (const SizeCase& c : cases) {
    EXPECT_EQ(sixelPictureSize(c.sourceWidth, c.sourceHeight, c.areaWidth, c.areaHeight),
              c.expected)
        << c.sourceWidth << " x " << c.sourceHeight << " in " << c.areaWidth << " x "
        << c.areaHeight;
  }
}

class TerminalPictureTest : public ::testing::Test {
 protected:
  static constexpr int columns = 80, rows = 30, cellWidth = 10, cellHeight = 20;

  // What the last update sent, laid over everything sent before.
  std::string update() {
    std::string sent;
    sixel.update(screen.state(), screen.palette(), sent);
    all += sent;
    return sent;
  }
  testing::SixelCanvas canvasOf(const std::string& output) const {
    return testing::canvasAfter(output, columns, rows, cellWidth, cellHeight);
  }
  bool shownAs(int x, int y, testing::Colour wanted) const {
    return testing::isSixelColour(canvasOf(all).at(x, y), wanted);
  }

  Screen screen{~0u};
  TerminalPicture sixel{SixelTerminal{columns, rows, cellWidth, cellHeight, 0, 0, 256}};
  std::string all;
};

TEST_F(TerminalPictureTest, AChangedPixelIsSentAsTheCellAroundIt) {
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  ASSERT_EQ(screen.fillBox(0, 0, 639, 479, 1), ErrorCode::None);
  const std::string first = update();
  EXPECT_TRUE(first.starts_with("\x1b[1;1H"));
  EXPECT_EQ(canvasOf(first).pictures, 1);
  EXPECT_EQ(update(), "") << "nothing changed";

  // Pixel (125, 47) lies in the cell of column 13, row 3.
  ASSERT_EQ(screen.drawLine(125, 47, 125, 47, 14), ErrorCode::None);
  const std::string part = update();
  EXPECT_TRUE(part.starts_with("\x1b[3;13H"));
  EXPECT_NE(part.find("\"1;1;10;20"), std::string::npos) << "one cell of 10 x 20 pixels";
  EXPECT_TRUE(shownAs(125, 47, {255, 255, 85}));
  EXPECT_TRUE(shownAs(124, 47, {0, 0, 171}));
  EXPECT_TRUE(shownAs(639, 479, {0, 0, 171}));
  EXPECT_TRUE(shownAs(640, 479, {})) << "beyond the picture";

  // Drawing the colour a pixel already has changes nothing that shows.
  ASSERT_EQ(screen.drawLine(300, 300, 300, 300, 1), ErrorCode::None);
  EXPECT_EQ(update(), "");
}

TEST_F(TerminalPictureTest, ChangesFarApartAreSentAsTheirBoundingBox) {
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  update();
  ASSERT_EQ(screen.drawLine(15, 25, 15, 25, 4), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(52, 118, 52, 118, 4), ErrorCode::None);
  const std::string part = update();
  // Cells from column 2, row 2 to column 6, row 6: 50 x 100 pixels.
  EXPECT_TRUE(part.starts_with("\x1b[2;2H"));
  EXPECT_NE(part.find("\"1;1;50;100"), std::string::npos);
  EXPECT_TRUE(shownAs(52, 118, {171, 0, 0}));
}

TEST_F(TerminalPictureTest, BlinkingColourAndModeChangesSendTheWholePicture) {
  ASSERT_EQ(screen.setScreenMode(10), ErrorCode::None);
  ASSERT_EQ(screen.fillBox(0, 0, 639, 349, 2), ErrorCode::None);
  update();
  std::string sent;
  sixel.update(screen.state(), screen.paletteForBlinkPhase(false), sent);
  EXPECT_TRUE(sent.starts_with("\x1b[1;1H"));
  EXPECT_NE(sent.find("\"1;1;640;480"), std::string::npos);

  // Another mode first clears what the last one left.
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  const std::string other = update();
  EXPECT_TRUE(other.starts_with("\x1b[H\x1b[2J\x1b[1;1H"));
  EXPECT_NE(other.find("\"1;1;640;480"), std::string::npos);

  // After the terminal was cleared behind its back, the whole picture again, without a clear.
  sixel.forget();
  const std::string again = update();
  EXPECT_TRUE(again.starts_with("\x1b[1;1H"));
}

TEST(TerminalPictureRegistersTest, MoreColoursThanTheTerminalHasRegistersAreBroughtDownToThem) {
  Screen screen{~0u};
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  for (int colour = 0; colour < 256; ++colour) {
    const auto x = static_cast<std::int16_t>(colour);
    ASSERT_EQ(screen.drawLine(x, 0, x, 199, x), ErrorCode::None);
  }
  TerminalPicture sixel{SixelTerminal{80, 30, 10, 20, 0, 0, 16}};
  std::string sent;
  sixel.update(screen.state(), screen.palette(), sent);
  const testing::SixelCanvas canvas = testing::canvasAfter(sent, 80, 30, 10, 20);
  EXPECT_EQ(canvas.pictures, 1);
  std::set<std::tuple<int, int, int>> colours;
  for (int x = 0; x < 640; ++x) {
    const testing::Colour shown = canvas.at(x, 100);
    colours.insert({shown.red, shown.green, shown.blue});
  }
  EXPECT_GT(colours.size(), 1u);
  EXPECT_LE(colours.size(), 16u);
}

}  // namespace
}  // namespace pluvaro
