// Viewports, clipping, lines, boxes and the colour mapping of the drawing calls.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "services/screen.hpp"

namespace pluvaro {
namespace {

constexpr std::uint32_t everyMode = 0xFFFFFFFFu;

// Gives each test a new Screen in mode 12, 640 by 480 pixels. The switch in SetUp is needed
// because a new Screen is in text mode, where the drawing calls fail. GoogleTest builds the
// fixture anew for every test, so no pixels or viewport carry over.
class DrawingScreen : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None); }
  const ScreenState& s() const { return screen.state(); }
  // Colours the whole screen, so that every pixel a call leaves alone shows.
  void paintBackground(std::int16_t colour) {
    // The box is clipped like other drawing, so this covers the whole screen only while no
    // viewport is active.
    ASSERT_EQ(screen.fillBox(0, 0, 639, 479, colour), ErrorCode::None);
  }
  int countColour(int colour) const {
    int count = 0;
    for (int y = 0; y < s().pixelHeight; ++y) {
      // Each comparison adds 0 or 1. The scan ignores the viewport, so an exact count also reveals
      // pixels drawn where they should not be.
      for (int x = 0; x < s().pixelWidth; ++x) count += s().pixel(x, y) == colour;
    }
    return count;
  }
  Screen screen{everyMode};
};

TEST_F(DrawingScreen, ViewportFillsItsAreaAndOutlinesOnePixelOutside) {
  paintBackground(5);
  // The corners come in reverse order, and the viewport still spans x 50 to 150 and y 50 to 140.
  ASSERT_EQ(screen.setViewport(150, 140, 50, 50, 0, 9, CoordinateMode::Relative), ErrorCode::None);
  for (const auto& [x, y] : {std::pair{50, 50}, {150, 140}, {100, 95}, {50, 140}}) {
    EXPECT_EQ(s().pixel(x, y), 0) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{49, 49},
                             {151, 49},
                             {49, 141},
                             {151, 141},
                             {100, 49},
                             {100, 141},
                             {49, 95},
                             {151, 95}}) {
    EXPECT_EQ(s().pixel(x, y), 9) << x << "," << y;
  }
  EXPECT_EQ(countColour(0), 101 * 91);
  // The outline runs from 49 to 151 across, so its top and bottom rows have 103 pixels each. The
  // two sides add the 91 rows between them, with no corner counted twice.
  EXPECT_EQ(countColour(9), 2 * 103 + 2 * 91);
  EXPECT_EQ(s().pixel(48, 48), 5);
  EXPECT_EQ(s().pixel(152, 142), 5);

  // The point is counted from the viewport's corner and lands on (50, 50), while lastPoint keeps
  // the caller's own coordinates.
  ASSERT_EQ(screen.drawLine(0, 0, 0, 0, 3), ErrorCode::None);
  EXPECT_EQ(s().pixel(50, 50), 3);
  EXPECT_EQ(s().lastPoint.x, 0);
  EXPECT_EQ(s().lastPoint.y, 0);
}

TEST_F(DrawingScreen, OutlineSideOffTheScreenIsNotDrawn) {
  paintBackground(5);
  ASSERT_EQ(screen.setViewport(0, 10, 100, 50, std::nullopt, 2, CoordinateMode::Absolute),
            ErrorCode::None);
  EXPECT_EQ(s().pixel(0, 9), 2);  // the top side, cut at the screen's edge
  EXPECT_EQ(s().pixel(101, 9), 2);
  EXPECT_EQ(s().pixel(101, 30), 2);
  EXPECT_EQ(s().pixel(0, 51), 2);
  EXPECT_EQ(s().pixel(0, 30), 5);  // no left side inside the viewport
  // The top and bottom rows run from x = 0 to 101, 102 pixels each, and the right side covers y =
  // 10 to 50, 41 pixels. The left side would lie at x = -1.
  EXPECT_EQ(countColour(2), 102 * 2 + 41);

  // The new viewport lies wholly outside the old one, yet its outline appears: setting a viewport
  // is not clipped by the one it replaces.
  ASSERT_EQ(screen.setViewport(600, 400, 639, 479, std::nullopt, 1, CoordinateMode::Absolute),
            ErrorCode::None);
  EXPECT_EQ(s().pixel(599, 399), 1);
  EXPECT_EQ(s().pixel(639, 399), 1);
  EXPECT_EQ(s().pixel(599, 479), 1);
  // Only the top and left sides fit on the screen: the row from x = 599 to 639 has 41 pixels, and
  // the column from y = 400 to 479 adds 80.
  EXPECT_EQ(countColour(1), 41 + 80);
}

TEST_F(DrawingScreen, AbsoluteViewportClipsWithoutMovingTheOrigin) {
  ASSERT_EQ(
      screen.setViewport(10, 10, 20, 20, std::nullopt, std::nullopt, CoordinateMode::Absolute),
      ErrorCode::None);
  EXPECT_EQ(s().originX, 0);
  EXPECT_EQ(s().lastPoint.x, 320);  // the centre of the screen
  ASSERT_EQ(screen.drawLine(0, 15, 30, 15, 7), ErrorCode::None);
  EXPECT_EQ(s().pixel(9, 15), 0);
  EXPECT_EQ(s().pixel(10, 15), 7);
  EXPECT_EQ(s().pixel(20, 15), 7);
  EXPECT_EQ(s().pixel(21, 15), 0);
  // Of the 31 columns from 0 to 30 only 10 to 20 are drawn, both borders included.
  EXPECT_EQ(countColour(7), 11);
  ASSERT_EQ(screen.drawLine(12, 12, 12, 12, 8), ErrorCode::None);
  EXPECT_EQ(s().pixel(12, 12), 8);
}

TEST_F(DrawingScreen, FailingViewportStillResetsTheOldOne) {
  ASSERT_EQ(
      screen.setViewport(10, 10, 20, 20, std::nullopt, std::nullopt, CoordinateMode::Relative),
      ErrorCode::None);
  // Both corners have x = 30, and a viewport without width is refused. The old viewport is gone
  // all the same, so a caller cannot count on it after a failure.
  EXPECT_EQ(screen.setViewport(30, 30, 30, 40, 0, 1, CoordinateMode::Relative),
            ErrorCode::IllegalFunctionCall);
  EXPECT_FALSE(s().viewportActive);
  EXPECT_EQ(s().clipLeft, 0);
  EXPECT_EQ(s().clipRight, 639);
  EXPECT_EQ(s().clipBottom, 479);
  EXPECT_EQ(s().originX, 0);
  EXPECT_EQ(countColour(0), 640 * 480);  // neither fill nor outline
}

struct ViewportCorners {
  std::int16_t x1, y1, x2, y2;
};

class RefusedViewport : public ::testing::TestWithParam<ViewportCorners> {};

TEST_P(RefusedViewport, FailsAndDrawsNothing) {
  const ViewportCorners& c = GetParam();
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  // Fill and outline colours differ from the 0 of a fresh screen, so anything drawn before the
  // refusal would show.
  EXPECT_EQ(screen.setViewport(c.x1, c.y1, c.x2, c.y2, 3, 4, CoordinateMode::Absolute),
            ErrorCode::IllegalFunctionCall);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) ASSERT_EQ(screen.state().pixel(x, y), 0);
  }
}

// The first two have equal x or equal y. The next four pass one screen edge by a single pixel, 639
// and 479 being the last valid coordinates. The last pair is 65535 apart, a width that a 16-bit
// integer cannot hold.
INSTANTIATE_TEST_SUITE_P(
    Corners, RefusedViewport,
    ::testing::Values(ViewportCorners{10, 10, 10, 50}, ViewportCorners{10, 10, 50, 10},
                      ViewportCorners{-1, 10, 50, 50}, ViewportCorners{10, -1, 50, 50},
                      ViewportCorners{10, 10, 640, 50}, ViewportCorners{10, 10, 50, 480},
                      ViewportCorners{-32768, 0, 32767, 10}));

TEST(ScreenTextMode, ViewportAndDrawingFail) {
  // No mode is set, so the screen is still in its initial text mode.
  Screen screen(everyMode);
  // Taken before the refused calls, to show afterwards that none of them touched the text.
  const auto grid = screen.state().textGrid;
  EXPECT_EQ(screen.setViewport(1, 1, 5, 5, 0, 1, CoordinateMode::Absolute),
            ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(screen.resetViewport(), ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(screen.drawLine(0, 0, 0, 0, 1), ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(screen.drawLine(0, 0, 5, 5, 1), ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(screen.drawBox(0, 0, 5, 5, 1), ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(screen.fillBox(0, 0, 5, 5, 1), ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(screen.state().textGrid, grid);
}

TEST_F(DrawingScreen, ResetViewportRestoresTheWholeScreen) {
  ASSERT_EQ(
      screen.setViewport(100, 100, 200, 200, std::nullopt, std::nullopt, CoordinateMode::Relative),
      ErrorCode::None);
  // The viewport spans 100 to 200, so its middle is screen column 150, or 50 from the corner.
  EXPECT_EQ(s().lastPoint.x, 50);  // the viewport's centre, counted from its corner
  ASSERT_EQ(screen.resetViewport(), ErrorCode::None);
  EXPECT_FALSE(s().viewportActive);
  EXPECT_EQ(s().originX, 0);
  EXPECT_EQ(s().lastPoint.x, 320);
  EXPECT_EQ(s().lastPoint.y, 240);
  ASSERT_EQ(screen.drawLine(0, 0, 0, 0, 6), ErrorCode::None);
  EXPECT_EQ(s().pixel(0, 0), 6);
}

TEST_F(DrawingScreen, PointsOutsideTheClippingAreaAreDroppedWithoutFailure) {
  // The first points lie just outside one screen edge or a few pixels off it, the last two at the
  // limits of the 16-bit coordinates. Being invisible is no error, so callers need not clip their
  // points themselves.
  for (const auto& [x, y] : {std::pair<std::int16_t, std::int16_t>{-5, 10},
                             {640, 10},
                             {10, 480},
                             {10, -1},
                             {-32768, -32768},
                             {32767, 32767}}) {
    EXPECT_EQ(screen.drawLine(x, y, x, y, 3), ErrorCode::None);
  }
  EXPECT_EQ(countColour(0), 640 * 480);
  ASSERT_EQ(
      screen.setViewport(100, 100, 200, 200, std::nullopt, std::nullopt, CoordinateMode::Relative),
      ErrorCode::None);
  // These are moved by the origin before clipping: -1 becomes screen column 99 and 101 becomes
  // 201, each one pixel outside. 32767 becomes 32867, more than a 16-bit coordinate can hold.
  for (const auto& [x, y] : {std::pair<std::int16_t, std::int16_t>{-1, 0},
                             {101, 50},
                             {0, 101},
                             {32767, 0},
                             {-32768, 0}}) {
    EXPECT_EQ(screen.drawLine(x, y, x, y, 3), ErrorCode::None);
  }
  EXPECT_EQ(countColour(0), 640 * 480);
}

// Plots the same points through a pen on one screen and through single-point lines on another,
// then compares frame, version change and last point. The pen has to remain an exact substitute
// for drawLine in every mode and viewport tried here.
TEST(PointPen, DrawsWhatSinglePointLinesDrawInEveryViewport) {
  struct Viewport {
    std::int16_t x1, y1, x2, y2;
    CoordinateMode mode;
  };
  const std::optional<Viewport> viewports[] = {
      std::nullopt, Viewport{50, 40, 300, 180, CoordinateMode::Absolute},
      Viewport{50, 40, 300, 180, CoordinateMode::Relative}};
  // The points sit on and next to the borders: (50, 40) and (300, 180) are the absolute viewport's
  // corners, while (250, 140) reaches the same far corner in the relative one, as 50 + 250 and 40
  // + 140. (319, 199) is the last pixel of mode 13 and (639, 479) that of mode 12.
  const std::pair<std::int16_t, std::int16_t> points[] = {
      {0, 0},          {49, 40},        {50, 39},   {50, 40},   {300, 200}, {301, 200},
      {250, 160},      {251, 140},      {319, 199}, {639, 479}, {640, 479}, {-1, 0},
      {-32768, 32767}, {32767, -32768}, {120, 90},  {300, 180}, {301, 180}, {250, 140}};
  for (const std::int16_t mode : {12, 13, 9}) {
    for (const auto& viewport : viewports) {
      Screen byPen(everyMode), byLine(everyMode);
      for (Screen* screen : {&byPen, &byLine}) {
        ASSERT_EQ(screen->setScreenMode(mode), ErrorCode::None);
        if (viewport) {
          ASSERT_EQ(screen->setViewport(viewport->x1, viewport->y1, viewport->x2, viewport->y2,
                                        std::nullopt, std::nullopt, viewport->mode),
                    ErrorCode::None);
        }
      }
      // Read after the mode and viewport are set, so that only the changes made by the points are
      // compared.
      const std::uint64_t penStart = byPen.version(), lineStart = byLine.version();
      PointPen pen = byPen.pointPen(7);
      for (const auto& [x, y] : points) {
        pen.plot(x, y);
        ASSERT_EQ(byLine.drawLine(x, y, x, y, 7), ErrorCode::None);
      }
      const auto [lastX, lastY] = points[std::size(points) - 1];
      // The pen is handed back before the state is compared. The last point is passed along
      // explicitly, here (250, 140), because the final drawLine leaves that point on the other
      // screen.
      byPen.takeBack(pen, Point{lastX, lastY});
      EXPECT_EQ(byPen.state().frame, byLine.state().frame) << mode;
      EXPECT_EQ(byPen.version() - penStart, byLine.version() - lineStart) << mode;
      EXPECT_EQ(byPen.state().lastPoint.x, byLine.state().lastPoint.x);
      EXPECT_EQ(byPen.state().lastPoint.y, byLine.state().lastPoint.y);
    }
  }
}

// The pixels of a line as Bresenham steps them from the first to the second point.
std::vector<std::pair<int, int>> linePixels(int x, int y, int endX, int endY) {
  // A screen of its own, without a viewport, keeps the result independent of whatever the calling
  // test has set up.
  Screen screen(everyMode);
  EXPECT_EQ(screen.setScreenMode(12), ErrorCode::None);
  EXPECT_EQ(screen.drawLine(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                            static_cast<std::int16_t>(endX), static_cast<std::int16_t>(endY), 1),
            ErrorCode::None);
  std::vector<std::pair<int, int>> pixels;
  // Scanning row by row orders the result by y and then x, not by drawing order, so front() is the
  // topmost pixel even for a line drawn upwards.
  for (int py = 0; py < 480; ++py) {
    for (int px = 0; px < 640; ++px) {
      if (screen.state().pixel(px, py) == 1) pixels.emplace_back(px, py);
    }
  }
  return pixels;
}

TEST_F(DrawingScreen, LinesIncludeBothEndsAndStepOnePixelAtATime) {
  const auto pixels = linePixels(10, 20, 30, 27);
  EXPECT_EQ(pixels.size(), 21u);  // one per column of the long axis
  EXPECT_EQ(pixels.front(), std::pair(10, 20));
  EXPECT_EQ(pixels.back(), std::pair(30, 27));
  // Only the count is compared. Ten steps along, the ideal row is 20 + 7 * 10 / 20 = 23.5, and
  // which row such a tie takes may depend on the direction.
  EXPECT_EQ(linePixels(30, 27, 10, 20).size(), 21u);
  EXPECT_EQ(linePixels(5, 5, 5, 40).size(), 36u);
  EXPECT_EQ(linePixels(0, 0, 7, 7).size(), 8u);
}

TEST_F(DrawingScreen, ClippedLineKeepsThePixelsOfTheWholeLine) {
  const auto whole = linePixels(3, 7, 300, 190);
  ASSERT_EQ(
      screen.setViewport(50, 40, 120, 100, std::nullopt, std::nullopt, CoordinateMode::Absolute),
      ErrorCode::None);
  ASSERT_EQ(screen.drawLine(3, 7, 300, 190, 1), ErrorCode::None);
  int inside = 0;
  for (const auto& [x, y] : whole) {
    // The visible pixels must be those the unclipped line has there. A line restarted at the
    // clipping edge would lose the fraction of a row built up before it and could shift by a
    // pixel.
    const bool in = x >= 50 && x <= 120 && y >= 40 && y <= 100;
    EXPECT_EQ(s().pixel(x, y), in ? 1 : 0) << x << "," << y;
    inside += in;
  }
  // Without this the test would also pass if the line missed the viewport altogether.
  EXPECT_GT(inside, 0);
  // The loop looks only at the pixels of the whole line; the total rules out others drawn beside
  // them.
  EXPECT_EQ(countColour(1), inside);
}

TEST_F(DrawingScreen, LinesAcrossTheWholeCoordinateRangeDrawTheirVisiblePart) {
  // The ends are 65535 apart, so the differences along a line need more than 16 bits.
  ASSERT_EQ(screen.drawLine(-32768, 100, 32767, 100, 2), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(-32768, -32768, 32767, 32767, 3), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(32767, -32768, -32768, 32767, 4), ErrorCode::None);
  for (int x = 0; x < 640; ++x) {
    // The diagonal drawn afterwards crosses this row at (100, 100) and leaves its own colour
    // there.
    if (x != 100) {
      EXPECT_EQ(s().pixel(x, 100), 2) << x;
    }
  }
  for (int i = 0; i < 480; ++i) EXPECT_EQ(s().pixel(i, i), 3) << i;
  EXPECT_EQ(countColour(4), 0);  // x + y = -1 misses the screen
  ASSERT_EQ(
      screen.setViewport(1, 1, 639, 479, std::nullopt, std::nullopt, CoordinateMode::Relative),
      ErrorCode::None);
  // The origin (1, 1) moves the first end to 32768, past the 16-bit range. Both coordinates move
  // alike, so the line stays on the diagonal and covers the 3 at (1, 1).
  EXPECT_EQ(screen.drawLine(32767, 32767, -32768, -32768, 5), ErrorCode::None);
  EXPECT_EQ(s().pixel(1, 1), 5);
}

TEST_F(DrawingScreen, BoxOutlinesAndFillsAreClipped) {
  ASSERT_EQ(
      screen.setViewport(100, 100, 300, 200, std::nullopt, std::nullopt, CoordinateMode::Absolute),
      ErrorCode::None);
  ASSERT_EQ(screen.drawBox(250, 150, 400, 120, 7), ErrorCode::None);
  EXPECT_EQ(s().pixel(250, 150), 7);
  EXPECT_EQ(s().pixel(300, 120), 7);
  EXPECT_EQ(s().pixel(250, 135), 7);
  EXPECT_EQ(s().pixel(251, 135), 0);
  // The box spans x 250 to 400 and y 120 to 150. Its top and bottom are cut at x = 300, leaving 51
  // pixels each, and 29 rows lie between them on the left side. The cut end is not closed with a
  // new side.
  EXPECT_EQ(countColour(7), 2 * 51 + 29);  // two cut sides and the side at x = 250

  ASSERT_EQ(screen.fillBox(310, 190, 50, 180, 8), ErrorCode::None);
  // The fill from x 50 to 310 is cut to 100 to 300, 201 columns, over the 11 rows from 180 to 190.
  EXPECT_EQ(countColour(8), 201 * 11);
  EXPECT_EQ(s().pixel(100, 180), 8);
  EXPECT_EQ(s().pixel(300, 190), 8);

  ASSERT_EQ(screen.fillBox(0, 0, 50, 50, 9), ErrorCode::None);  // wholly outside
  // All four sides lie outside although the box surrounds the viewport. Clipping the corners first
  // and then outlining would wrongly draw the viewport's border.
  ASSERT_EQ(screen.drawBox(-32768, -32768, 32767, 32767, 9), ErrorCode::None);
  EXPECT_EQ(countColour(9), 0);
}

TEST_F(DrawingScreen, RelativeBoxesAreMovedByTheOrigin) {
  ASSERT_EQ(
      screen.setViewport(100, 100, 300, 200, std::nullopt, std::nullopt, CoordinateMode::Relative),
      ErrorCode::None);
  ASSERT_EQ(screen.fillBox(0, 0, 1, 1, 4), ErrorCode::None);
  ASSERT_EQ(screen.drawBox(10, 10, 12, 12, 6), ErrorCode::None);
  EXPECT_EQ(s().pixel(100, 100), 4);
  EXPECT_EQ(s().pixel(101, 101), 4);
  EXPECT_EQ(countColour(4), 4);
  EXPECT_EQ(s().pixel(110, 110), 6);
  EXPECT_EQ(s().pixel(111, 111), 0);
  // A 3 by 3 outline has 8 pixels, all but the middle one.
  EXPECT_EQ(countColour(6), 8);
  EXPECT_EQ(s().lastPoint.x, 12);
}

struct ColourMapping {
  std::int16_t mode, colour;
  std::uint8_t drawn;
};

class ColourMappingTable : public ::testing::TestWithParam<ColourMapping> {};

TEST_P(ColourMappingTable, DrawingColoursAreReducedToTheMode) {
  const ColourMapping& c = GetParam();
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(c.mode), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(3, 3, 3, 3, c.colour), ErrorCode::None);
  ASSERT_EQ(screen.drawLine(5, 5, 6, 6, c.colour), ErrorCode::None);
  ASSERT_EQ(screen.fillBox(10, 10, 11, 11, c.colour), ErrorCode::None);
  // The viewport comes last because it would clip the earlier shapes away. Each call has an area
  // of its own, so a wrong colour points to the call that drew it.
  ASSERT_EQ(screen.setViewport(20, 20, 30, 30, c.colour, c.colour, CoordinateMode::Absolute),
            ErrorCode::None);
  EXPECT_EQ(screen.state().pixel(3, 3), c.drawn);
  EXPECT_EQ(screen.state().pixel(6, 6), c.drawn);
  EXPECT_EQ(screen.state().pixel(11, 11), c.drawn);
  EXPECT_EQ(screen.state().pixel(25, 25), c.drawn);
  // The outline lies one pixel outside the viewport, which begins at 20.
  EXPECT_EQ(screen.state().pixel(19, 19), c.drawn);
}

// The expected values follow two steps: the low eight bits of the colour are kept, then limited to
// the mode's highest colour. In mode 12, 271 becomes 15 and -255 becomes 1, while 20 is limited to
// 15. In mode 13, 300 becomes 44. In mode 11, -1 becomes 255 and then 1.
INSTANTIATE_TEST_SUITE_P(Modes, ColourMappingTable,
                         ::testing::Values(ColourMapping{10, 12, 3}, ColourMapping{10, 2, 2},
                                           ColourMapping{10, 3, 3}, ColourMapping{11, 9, 1},
                                           ColourMapping{11, 0, 0}, ColourMapping{11, 256, 0},
                                           ColourMapping{11, -1, 1}, ColourMapping{12, 20, 15},
                                           ColourMapping{12, 15, 15}, ColourMapping{12, 256, 0},
                                           ColourMapping{12, 271, 15}, ColourMapping{12, -255, 1},
                                           ColourMapping{7, 16, 15}, ColourMapping{9, 4, 4},
                                           ColourMapping{13, 200, 200}, ColourMapping{13, 300, 44},
                                           ColourMapping{13, -1, 255},
                                           ColourMapping{13, 32767, 255}));

}  // namespace
}  // namespace pluvaro
