// The window's picture: where it lands at 4:3, and its pixels from the screen's frame or text.
#include <gtest/gtest.h>

#include <vector>

#include "platform/shared/picture/picture_layout.hpp"
#include "platform/shared/picture/picture_painter.hpp"
#include "services/font.hpp"

namespace pluvaro {
namespace {

struct LayoutCase {
  int sourceWidth, sourceHeight, drawableWidth, drawableHeight;
  PictureLayout expected;
};

TEST(SdlPictureLayoutTest, FitsFourByThreeCentredWithWholePrescales) {
  const std::vector<LayoutCase> cases{
      {640, 480, 640, 480, {1, 1, 0, 0, 640, 480}},
      {640, 480, 1280, 960, {2, 2, 0, 0, 1280, 960}},
      // Non-square pixels: 320 x 200 and 640 x 350 are stretched to the same 4:3 area.
      {320, 200, 1280, 960, {4, 4, 0, 0, 1280, 960}},
      {640, 350, 1280, 960, {2, 2, 0, 0, 1280, 960}},
      {640, 200, 640, 480, {1, 2, 0, 0, 640, 480}},
      // A wide drawable: bars left and right; a tall one: bars above and below.
      {320, 200, 1920, 1080, {4, 5, 240, 0, 1440, 1080}},
      {640, 480, 800, 1000, {1, 1, 0, 200, 800, 600}},
      // Text mode: 80 x 25 cells of 8 x 16 and 40 columns at double width.
      {640, 400, 2560, 1600, {3, 4, 213, 0, 2133, 1600}},
      {320, 400, 1024, 768, {3, 1, 0, 0, 1024, 768}},
      // Smaller than the picture: no prescale; degenerate sizes stay at least one pixel.
      {640, 480, 320, 240, {1, 1, 0, 0, 320, 240}},
      {640, 480, 0, 0, {1, 1, 0, 0, 1, 1}},
  };
  for (const LayoutCase& c : cases) {
    const PictureLayout layout =
        layoutPicture(c.sourceWidth, c.sourceHeight, c.drawableWidth, c.drawableHeight);
    const auto fields = [](const PictureLayout& l) {
      return std::vector<int>{l.prescaleX, l.prescaleY, l.x, l.y, l.width, l.height};
    };
    EXPECT_EQ(fields(layout), fields(c.expected))
        << c.sourceWidth << "x" << c.sourceHeight << " in " << c.drawableWidth << "x"
        << c.drawableHeight;
  }
}

constexpr std::uint32_t black = 0xFF000000u, blue = 0xFF0000AAu, white = 0xFFFFFFFFu,
                        lightCyan = 0xFF55FFFFu;

struct Painted {
  PictureSize size;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * size.width + x)];
  }
};

Painted paint(const Screen& screen, bool blinkLit = true) {
  Painted painted;
  painted.size = pictureSize(screen.state());
  painted.pixels.assign(static_cast<std::size_t>(painted.size.width * painted.size.height), 0);
  paintPicture(screen, blinkLit, painted.pixels, painted.size.width);
  return painted;
}

TEST(SdlPicturePainterTest, GraphicsFrameGoesThroughThePalette) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(5, 7, 5, 7, 1), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(639, 479, 639, 479, 15), ErrorCode::None);
  const Painted painted = paint(screen);
  EXPECT_EQ(painted.size, (PictureSize{640, 480}));
  EXPECT_EQ(painted.at(5, 7), blue);
  EXPECT_EQ(painted.at(639, 479), white);
  EXPECT_EQ(painted.at(6, 7), black);

  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  EXPECT_EQ(paint(screen).size, (PictureSize{320, 200}));
}

TEST(SdlPicturePainterTest, ModeTenBlinksColourTwo) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(10), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(0, 0, 0, 0, 2), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(1, 0, 1, 0, 3), ErrorCode::None);
  const Painted lit = paint(screen, true), dark = paint(screen, false);
  EXPECT_EQ(lit.at(0, 0), lit.at(1, 0));  // lit: as bright as colour 3
  EXPECT_EQ(dark.at(0, 0), black);
  EXPECT_EQ(dark.at(1, 0), lit.at(1, 0));
}

TEST(SdlPicturePainterTest, TextModeIsDrawnWithTheEightBySixteenFont) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
  ASSERT_EQ(screen.setColour(11 + 16, 1), ErrorCode::None);  // blinking: shown steady
  ASSERT_EQ(screen.locate(2, 3), ErrorCode::None);
  ASSERT_EQ(screen.printText("A", false), ErrorCode::None);
  const Painted painted = paint(screen);
  ASSERT_EQ(painted.size, (PictureSize{640, 400}));
  const auto glyph = glyphRows(16, 'A');
  int lit = 0;
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const bool on = (glyph[static_cast<std::size_t>(line)] & (0x80 >> bit)) != 0;
      lit += on;
      EXPECT_EQ(painted.at(16 + bit, 16 + line), on ? lightCyan : blue) << line << "," << bit;
    }
  }
  EXPECT_GT(lit, 10);
  EXPECT_EQ(painted.at(24, 16), black);  // the next cell keeps its blank on black

  // Entered from a 40-column mode the text screen is half as wide.
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
  EXPECT_EQ(paint(screen).size, (PictureSize{320, 400}));
}

TEST(SdlPicturePainterTest, TooSmallABufferIsLeftAlone) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  std::vector<std::uint32_t> pixels(640 * 479, 7u);
  paintPicture(screen, true, pixels, 640);
  EXPECT_EQ(pixels.front(), 7u);
}

}  // namespace
}  // namespace pluvaro
