// The window's picture: where it lands at 4:3, and its pixels from the screen's frame or text.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/shared/picture/picture_layout.hpp"
#include "platform/shared/picture/picture_painter.hpp"
#include "platform/shared/picture/shown_picture.hpp"
#include "services/font.hpp"

namespace pluvaro {
namespace {

TEST(WholeFactorPlaceTest, TakesTheLargestHeightAndTheWidthNearestFourByThree) {
  const struct {
    int sourceWidth, sourceHeight, drawableWidth, drawableHeight;
    EnlargedPlace expected;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 1, 1}},
      {640, 480, 1920, 1080, {320, 60, 2, 2}},  // 1280 x 960, not the filtered 1440 x 1080
      {320, 200, 1920, 1080, {320, 40, 4, 5}},  // 1280 x 1000
      {640, 350, 1920, 1080, {320, 15, 2, 3}},  // 1280 x 1050
      {640, 200, 1920, 1080, {320, 40, 2, 5}},
      {320, 200, 1280, 960, {160, 80, 3, 4}},  // 960 x 800 nearer 4:3 than 1280 x 800
      {320, 200, 800, 480, {80, 40, 2, 2}},
      {640, 400, 1920, 1080, {320, 140, 2, 2}},  // text mode
      {320, 400, 1920, 1080, {480, 140, 3, 2}},  // text mode, 40 columns
      {640, 480, 320, 240, {-160, -120, 1, 1}},  // larger than the area: past its edges
  };
  for (const auto& c : cases) {
    const EnlargedPlace place =
        placeWithWholeFactors(c.sourceWidth, c.sourceHeight, c.drawableWidth, c.drawableHeight);
    EXPECT_EQ(place, c.expected) << c.sourceWidth << "x" << c.sourceHeight << " in "
                                 << c.drawableWidth << "x" << c.drawableHeight << ": " << place.left
                                 << "," << place.top << " " << place.scaleX << "x" << place.scaleY;
  }
}

TEST(SampledPlaceTest, EnlargesByWholeFactorsOrReducesToTheFourByThreeArea) {
  const struct {
    int sourceWidth, sourceHeight, drawableWidth, drawableHeight;
    PicturePlace expected;
  } cases[] = {
      {640, 480, 640, 480, {0, 0, 640, 480}},
      {640, 480, 1920, 1080, {320, 60, 1280, 960}},  // as placeWithWholeFactors
      {320, 200, 800, 480, {80, 40, 640, 400}},
      {320, 200, 320, 240, {0, 20, 320, 200}},  // mode 13's smallest window, at its own size
      // Smaller than the picture either way: reduced to the 4:3 area, centred.
      {640, 480, 600, 450, {0, 0, 600, 450}},
      {640, 480, 320, 200, {27, 0, 266, 200}},
      {640, 480, 480, 320, {27, 0, 426, 320}},
      {640, 200, 600, 450, {0, 0, 600, 450}},  // reduced across, enlarged down
      {320, 200, 300, 1000, {0, 387, 300, 225}},
      {640, 480, 1, 1, {0, 0, 1, 1}},
      {640, 480, 0, -5, {0, 0, 1, 1}},
  };
  for (const auto& c : cases) {
    const PicturePlace place =
        placeSampled(c.sourceWidth, c.sourceHeight, c.drawableWidth, c.drawableHeight);
    EXPECT_EQ(place, c.expected) << c.sourceWidth << "x" << c.sourceHeight << " in "
                                 << c.drawableWidth << "x" << c.drawableHeight << ": " << place.left
                                 << "," << place.top << " " << place.width << "x" << place.height;
  }
}

TEST(SampledPlaceTest, EachDevicePixelShowsTheNearestPicturePixel) {
  // Whole factors: k device pixels each. Reduced 640 to 600: every sixteenth pixel left out.
  EXPECT_EQ(placedEdge(3, 320, 960), 9);
  EXPECT_EQ(placedEdge(320, 320, 960), 960);
  int leftOut = 0;
  for (int x = 0; x < 640; ++x) leftOut += placedEdge(x, 640, 600) == placedEdge(x + 1, 640, 600);
  EXPECT_EQ(leftOut, 40);
  EXPECT_EQ(placedEdge(640, 640, 600), 600);
  // Into a single pixel only the first picture pixel shows.
  EXPECT_EQ(placedEdge(1, 640, 1), 1);
  EXPECT_EQ(placedEdge(640, 640, 1), 1);
  EXPECT_EQ(placedEdge(5, 0, 10), 0);
}

TEST(SampledPlaceTest, TheSmallestWindowHoldsTheModesPictureAtFourByThree) {
  EXPECT_EQ(fourByThreeHolding({640, 480}), (PictureSize{640, 480}));
  EXPECT_EQ(fourByThreeHolding({320, 200}), (PictureSize{320, 240}));
  EXPECT_EQ(fourByThreeHolding({640, 350}), (PictureSize{640, 480}));
  EXPECT_EQ(fourByThreeHolding({640, 400}), (PictureSize{640, 480}));
  EXPECT_EQ(fourByThreeHolding({320, 400}), (PictureSize{534, 400}));  // 40-column text
  EXPECT_EQ(fourByThreeHolding({0, 0}), (PictureSize{1, 1}));
  for (const PictureSize size : {PictureSize{320, 200}, {640, 200}, {320, 400}, {640, 350}}) {
    const PictureSize least = fourByThreeHolding(size);
    const PictureLayout area = layoutPicture(size.width, size.height, least.width, least.height);
    EXPECT_GE(area.width, size.width);
    EXPECT_GE(area.height, size.height);
  }
}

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
    return pixels[static_cast<std::size_t>(y) * size.width + x];
  }
};

Painted paint(const Screen& screen, bool blinkLit = true) {
  Painted painted;
  painted.size = pictureSize(screen.state());
  painted.pixels.assign(static_cast<std::size_t>(painted.size.width) * painted.size.height, 0);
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
  std::vector<std::uint32_t> pixels(std::size_t{640} * 479, 7u);
  paintPicture(screen, true, pixels, 640);
  EXPECT_EQ(pixels.front(), 7u);
}

// The rows in which the screen differs from the picture taken before, as spans.
TEST(ShownPictureTest, ReportsTheChangedRowsAndEveryRowWhenThePictureIsNew) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  ShownPicture shown;
  EXPECT_EQ(shown.take(screen, true), (std::vector<RowSpan>{{0, 480}}));
  EXPECT_TRUE(shown.take(screen, true).empty());
  for (const auto& [x, y] : {std::pair{5, 10}, {600, 11}, {0, 13}, {639, 479}}) {
    ASSERT_EQ(screen.drawLine(x, y, x, y, 4), ErrorCode::None);
  }
  // A dot in the colour the pixel already has changes nothing.
  ASSERT_EQ(screen.drawLine(0, 200, 0, 200, 0), ErrorCode::None);
  EXPECT_EQ(shown.take(screen, true), (std::vector<RowSpan>{{10, 2}, {13, 1}, {479, 1}}));
  EXPECT_EQ(shown.row(11)[600], 4);
  EXPECT_EQ(shown.palette(), defaultPalette(12));
  shown.forget();
  EXPECT_EQ(shown.take(screen, true), (std::vector<RowSpan>{{0, 480}}));

  // Mode 10's blinking colour: the other phase is another palette, so every row.
  ASSERT_EQ(screen.setScreenMode(10), ErrorCode::None);
  EXPECT_EQ(shown.take(screen, true), (std::vector<RowSpan>{{0, 350}}));
  EXPECT_EQ(shown.take(screen, false), (std::vector<RowSpan>{{0, 350}}));
  EXPECT_TRUE(shown.take(screen, false).empty());

  // The text mode: a character changes the sixteen rows of its cell.
  ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
  EXPECT_EQ(shown.take(screen, true), (std::vector<RowSpan>{{0, 400}}));
  ASSERT_EQ(screen.locate(3, 1), ErrorCode::None);
  ASSERT_EQ(screen.printText("X", false), ErrorCode::None);
  const std::vector<RowSpan>& text = shown.take(screen, true);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_GE(text[0].first, 32);
  EXPECT_LE(text[0].first + text[0].count, 48);
}

TEST(ShownPictureTest, PaintsRowsEnlargedAndNothingOutsideThePixels) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(1, 1, 1, 1, 9), ErrorCode::None);
  ShownPicture shown;
  (void)shown.take(screen, true);
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = 1000 + static_cast<std::uint32_t>(i);
  const int pitch = 1000, height = 700;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch * height), 7u);
  const EnlargedPlace place{10, 20, 3, 2};
  paintEnlargedRows(shown, {1, 1}, colours, pixels, pitch, place);
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * pitch + x]; };
  // Row 1 becomes rows 22 and 23; its pixel 1 columns 13 to 15.
  for (int y = 22; y <= 23; ++y) {
    EXPECT_EQ(at(12, y), 1000u);
    for (int x = 13; x <= 15; ++x) EXPECT_EQ(at(x, y), 1009u) << x << "," << y;
    EXPECT_EQ(at(16, y), 1000u);
    EXPECT_EQ(at(10 + 320 * 3 - 1, y), 1000u);
    EXPECT_EQ(at(10 + 320 * 3, y), 7u);
  }
  EXPECT_EQ(at(13, 21), 7u);
  EXPECT_EQ(at(13, 24), 7u);
  // Rows that would reach past the pixels, or a place off their edge, paint nothing.
  paintEnlargedRows(shown, {0, 200}, colours, pixels, pitch, EnlargedPlace{10, 320, 3, 2});
  paintEnlargedRows(shown, {0, 1}, colours, pixels, pitch, EnlargedPlace{-1, 0, 1, 1});
  paintEnlargedRows(shown, {0, 1}, colours, pixels, pitch, EnlargedPlace{50, 0, 3, 1});
  paintEnlargedRows(shown, {199, 2}, colours, pixels, pitch, place);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7u), pitch * height - 2 * 960);
}

TEST(ShownPictureTest, PaintsRowsReducedLeavingOutTheFarthestPixels) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  // Columns 0 and 1 and rows 0 and 1 in their own colours; 320 x 200 halved to 160 x 100 keeps
  // the even ones.
  ASSERT_EQ(screen.drawLine(1, 0, 1, 199, 4), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(0, 1, 319, 1, 2), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(0, 0, 0, 0, 9), ErrorCode::None);
  ShownPicture shown;
  (void)shown.take(screen, true);
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = 1000 + static_cast<std::uint32_t>(i);
  const int pitch = 170, height = 110;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch * height), 7u);
  paintPlacedRows(shown, {0, 200}, colours, pixels, pitch, PicturePlace{5, 3, 160, 100});
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * pitch + x]; };
  EXPECT_EQ(at(5, 3), 1009u);
  EXPECT_EQ(at(6, 3), 1000u);  // column 2: column 1 is left out
  EXPECT_EQ(at(5, 4), 1000u);  // row 2: row 1 is left out
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 1004u), 0);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 1002u), 0);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7u), pitch * height - 160 * 100);
  // Into one pixel: the picture's first.
  std::vector<std::uint32_t> one(1, 7u);
  paintPlacedRows(shown, {0, 200}, colours, one, 1, PicturePlace{0, 0, 1, 1});
  EXPECT_EQ(one[0], 1009u);
}

}  // namespace
}  // namespace pluvaro
