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

// The bands of rows in which the screen differs from the picture shown before, each with the
// columns that changed in any of its rows.
TEST(ShownPictureTest, ReportsTheChangedBandsAndTheWholePictureWhenItIsNew) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  ShownPicture shown;
  EXPECT_EQ(shown.catchUp(screen, true), (std::vector<PictureBand>{{0, 480, 0, 640}}));
  EXPECT_TRUE(shown.catchUp(screen, true).empty());
  for (const auto& [x, y] : {std::pair{5, 10}, {600, 11}, {0, 13}, {639, 479}, {300, 479}}) {
    ASSERT_EQ(screen.drawLine(x, y, x, y, 4), ErrorCode::None);
  }
  // A dot in the colour the pixel already has changes nothing.
  ASSERT_EQ(screen.drawLine(0, 200, 0, 200, 0), ErrorCode::None);
  EXPECT_EQ(shown.catchUp(screen, true),
            (std::vector<PictureBand>{{10, 12, 5, 601}, {13, 14, 0, 1}, {479, 480, 300, 640}}));
  EXPECT_EQ(shown.row(11)[600], 4);
  EXPECT_EQ(shown.palette(), defaultPalette(12));
  shown.forget();
  EXPECT_EQ(shown.catchUp(screen, true), (std::vector<PictureBand>{{0, 480, 0, 640}}));

  // Mode 10's blinking colour: the other phase is another palette, so the whole picture.
  ASSERT_EQ(screen.setScreenMode(10), ErrorCode::None);
  EXPECT_EQ(shown.catchUp(screen, true), (std::vector<PictureBand>{{0, 350, 0, 640}}));
  EXPECT_EQ(shown.catchUp(screen, false), (std::vector<PictureBand>{{0, 350, 0, 640}}));
  EXPECT_TRUE(shown.catchUp(screen, false).empty());

  // The text mode: a character changes the sixteen rows and eight columns of its cell at most.
  ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
  EXPECT_EQ(shown.catchUp(screen, true), (std::vector<PictureBand>{{0, 400, 0, 640}}));
  ASSERT_EQ(screen.locate(3, 2), ErrorCode::None);
  ASSERT_EQ(screen.printText("X", false), ErrorCode::None);
  const std::vector<PictureBand>& text = shown.catchUp(screen, true);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_GE(text[0].firstRow, 32);
  EXPECT_LE(text[0].endRow, 48);
  EXPECT_GE(text[0].firstColumn, 8);
  EXPECT_LE(text[0].endColumn, 16);
}

// Where a changed band lands on the device, against where painting it puts its pixels: at whole
// factors, at the non-whole last step of a full screen, and reduced. Every device pixel of the
// band's rows and columns is painted, with the picture pixel nearest it, and lies inside the
// area, and nothing outside it changes.
TEST(PlacedBandTest, TheRepaintedAreaIsExactlyWhatPaintingTheBandWrites) {
  const struct {
    int mode, drawableWidth, drawableHeight;
    bool filling;  // the whole 4:3 area (X, GDI), else whole factors or reduced (the SDL window)
  } cases[] = {
      {12, 1920, 1080, true},  {12, 1366, 768, true},  {13, 1920, 1080, true},
      {13, 1366, 768, true},   {12, 1280, 960, true},  {13, 1001, 757, true},
      {12, 1920, 1080, false}, {13, 1366, 768, false}, {12, 500, 300, false},
      {12, 300, 200, true},
  };
  const PictureBand bands[] = {{319 / 3, 319 / 3 + 1, 350 / 3, 550 / 3},
                               {0, 1, 0, 1},
                               {7, 19, 3, 200},
                               {198, 200, 310, 320},
                               {0, 200, 0, 320}};
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = 1000 + static_cast<std::uint32_t>(i);
  }
  for (const auto& c : cases) {
    Screen screen(~0u);
    ASSERT_EQ(screen.setScreenMode(c.mode), ErrorCode::None);
    for (int i = 0; i < 40; ++i) {  // lines of many colours, so that each pixel's place shows
      ASSERT_EQ(screen.drawLine(i * 7, 0, 319 - i * 3, 199, i % 15 + 1), ErrorCode::None);
    }
    ShownPicture shown;
    (void)shown.catchUp(screen, true);
    const PictureSize size = shown.size();
    const PicturePlace place =
        c.filling ? placeFilling(size.width, size.height, c.drawableWidth, c.drawableHeight)
                  : placeSampled(size.width, size.height, c.drawableWidth, c.drawableHeight);
    for (const PictureBand& band : bands) {
      std::vector<std::uint32_t> pixels(
          static_cast<std::size_t>(c.drawableWidth) * static_cast<std::size_t>(c.drawableHeight),
          7u);
      paintPlacedBand(shown, band, colours, std::span<std::uint32_t>(pixels), c.drawableWidth,
                      place);
      const PicturePlace area = placedBand(size, place, band);
      int painted = 0;
      for (int y = 0; y < c.drawableHeight; ++y) {
        for (int x = 0; x < c.drawableWidth; ++x) {
          const bool inside = x >= area.left && x < area.left + area.width && y >= area.top &&
                              y < area.top + area.height;
          const std::uint32_t pixel =
              pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(c.drawableWidth) +
                     static_cast<std::size_t>(x)];
          const bool changed = pixel != 7u;
          painted += changed ? 1 : 0;
          if (changed) {
            // Device pixel d of `placed` shows picture pixel floor(d * count / placed).
            const int column = (x - place.left) * size.width / place.width;
            const int row = (y - place.top) * size.height / place.height;
            ASSERT_EQ(pixel, colours[shown.row(row)[column]]) << x << "," << y;
          }
          if (inside != changed) {
            ADD_FAILURE() << "mode " << c.mode << " in " << c.drawableWidth << "x"
                          << c.drawableHeight << ", band rows " << band.firstRow << "-"
                          << band.endRow << ": pixel " << x << "," << y
                          << (inside ? " not painted" : " painted outside");
            return;
          }
        }
      }
      // Each row and column of the band covers the device pixels from its own placedEdge to
      // the next one's: none is lost between two bands, and a reduced picture leaves some out.
      const int rows = placedEdge(band.endRow, size.height, place.height) -
                       placedEdge(band.firstRow, size.height, place.height);
      const int columns = placedEdge(band.endColumn, size.width, place.width) -
                          placedEdge(band.firstColumn, size.width, place.width);
      EXPECT_EQ(painted, rows * columns);
    }
  }
}

TEST(ShownPictureTest, PaintsRowsEnlargedAndNothingOutsideThePixels) {
  Screen screen(~0u);
  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(1, 1, 1, 1, 9), ErrorCode::None);
  ShownPicture shown;
  (void)shown.catchUp(screen, true);
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = 1000 + static_cast<std::uint32_t>(i);
  const int pitch = 1000, height = 700;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch * height), 7u);
  const PicturePlace place{10, 20, 960, 400};  // 3 x 2
  paintPlacedBand(shown, {1, 2, 0, 320}, colours, std::span<std::uint32_t>(pixels), pitch, place);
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
  // Rows that would reach past the pixels, a place off their edge, or a band outside the picture
  // paint nothing.
  const std::span<std::uint32_t> all(pixels);
  paintPlacedBand(shown, {0, 200, 0, 320}, colours, all, pitch, PicturePlace{10, 320, 960, 400});
  paintPlacedBand(shown, {0, 1, 0, 320}, colours, all, pitch, PicturePlace{-1, 0, 320, 200});
  paintPlacedBand(shown, {0, 1, 0, 320}, colours, all, pitch, PicturePlace{50, 0, 960, 200});
  paintPlacedBand(shown, {199, 201, 0, 320}, colours, all, pitch, place);
  paintPlacedBand(shown, {5, 6, 300, 321}, colours, all, pitch, place);
  paintPlacedBand(shown, {5, 5, 0, 320}, colours, all, pitch, place);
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
  (void)shown.catchUp(screen, true);
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = 1000 + static_cast<std::uint32_t>(i);
  const int pitch = 170, height = 110;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(pitch * height), 7u);
  paintPlacedBand(shown, {0, 200, 0, 320}, colours, std::span<std::uint32_t>(pixels), pitch,
                  PicturePlace{5, 3, 160, 100});
  const auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * pitch + x]; };
  EXPECT_EQ(at(5, 3), 1009u);
  EXPECT_EQ(at(6, 3), 1000u);  // column 2: column 1 is left out
  EXPECT_EQ(at(5, 4), 1000u);  // row 2: row 1 is left out
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 1004u), 0);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 1002u), 0);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7u), pitch * height - 160 * 100);
  // Into one pixel: the picture's first.
  std::vector<std::uint32_t> one(1, 7u);
  paintPlacedBand(shown, {0, 200, 0, 320}, colours, std::span<std::uint32_t>(one), 1,
                  PicturePlace{0, 0, 1, 1});
  EXPECT_EQ(one[0], 1009u);
}

}  // namespace
}  // namespace pluvaro
