/*
 * Checks the border that drawBorderFrame puts round a picture by comparing the screen, pixel by
 * pixel, with a picture computed from a table of rectangles per video mode. A test sets the mode
 * and picture size, gives the border colour and its saved copy the same value, then draws. Drawing
 * changes borderColour, so whether a later call shows a frame depends on what the call before it
 * left behind.
 */
#include "generator/border_frame.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "generator_fixture.hpp"

namespace pluvaro::testing {
namespace {

// Edges are inclusive: left 9 and right 311 span 303 columns.
struct Rectangle {
  int left, top, right, bottom;
};

struct FrameExpectation {
  std::int16_t mode, width, height;
  std::array<Rectangle, 3> viewports;  // outer, middle, inner
};

// In mode 9 the outer and middle viewports share top 16 and bottom 334, so both outlines use rows
// 15 and 335, while the inner one uses 17 and 333. In the other modes each rectangle is one pixel
// smaller on every side, which gives a solid line three pixels thick.
const std::array<FrameExpectation, 4> frames{{
    {7, 320, 200, {{{9, 8, 311, 192}, {10, 9, 310, 191}, {11, 10, 309, 190}}}},
    {8, 640, 200, {{{21, 8, 619, 192}, {22, 9, 618, 191}, {23, 10, 617, 190}}}},
    {9, 640, 350, {{{21, 16, 619, 334}, {22, 16, 618, 334}, {23, 18, 617, 332}}}},
    {12, 640, 480, {{{21, 22, 619, 458}, {22, 23, 618, 457}, {23, 24, 617, 456}}}},
}};

// The picture the three frames make on a cleared screen: each viewport filled black, then its
// outline drawn one pixel outside it.
std::vector<std::uint8_t> framedPicture(const FrameExpectation& f, std::uint8_t colour) {
  std::vector<std::uint8_t> picture(static_cast<std::size_t>(f.width * f.height), 0);
  auto set = [&](int x, int y, std::uint8_t c) {
    picture[static_cast<std::size_t>(y) * f.width + x] = c;
  };
  for (const Rectangle& v : f.viewports) {
    for (int y = v.top; y <= v.bottom; ++y) {
      for (int x = v.left; x <= v.right; ++x) set(x, y, 0);
    }
    for (int x = v.left - 1; x <= v.right + 1; ++x) {
      set(x, v.top - 1, colour);
      set(x, v.bottom + 1, colour);
    }
    for (int y = v.top - 1; y <= v.bottom + 1; ++y) {
      set(v.left - 1, y, colour);
      set(v.right + 1, y, colour);
    }
  }
  return picture;
}

class BorderFrameTest : public GeneratorTest {
 protected:
  void useScreen(const FrameExpectation& f) {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(machine.screen.setScreenMode(f.mode), ErrorCode::None);
    state.width = f.width;
    state.height = f.height;
  }
  std::vector<std::uint8_t> shownPicture() const {
    const ScreenState& s = machine.screen.state();
    return {s.frame.begin(),
            s.frame.begin() + static_cast<std::ptrdiff_t>(s.pixelWidth) * s.pixelHeight};
  }
  // What a picture start does before it draws the frame.
  void clearWholeScreen() {
    // A framed call leaves its inner viewport active, so it is reset before the next picture.
    ASSERT_EQ(machine.screen.resetViewport(), ErrorCode::None);
    ASSERT_EQ(machine.screen.clearScreen(), ErrorCode::None);
  }
};

TEST_F(BorderFrameTest, DrawsThreeFramesAndLeavesTheInnerViewport) {
  for (const FrameExpectation& f : frames) {
    SCOPED_TRACE(::testing::Message() << "mode " << f.mode);
    useScreen(f);
    // Set again for each mode, because the previous framed call left 0 here, and 0 with a saved
    // colour of 4 gives a call without a frame.
    settings.borderColour = 4;
    state.savedBorderColour = 4;
    drawBorderFrame(machine, settings, state);
    EXPECT_EQ(settings.borderColour, 0);
    EXPECT_EQ(shownPicture(), framedPicture(f, 4));
    const ScreenState& s = machine.screen.state();
    const Rectangle& inner = f.viewports[2];
    EXPECT_TRUE(s.viewportActive);
    EXPECT_EQ(s.clipLeft, inner.left);
    EXPECT_EQ(s.clipTop, inner.top);
    EXPECT_EQ(s.clipRight, inner.right);
    EXPECT_EQ(s.clipBottom, inner.bottom);
    // The origin stays in the screen's corner: the viewport clips but does not shift coordinates.
    EXPECT_EQ(s.originX, 0);
    EXPECT_EQ(s.originY, 0);
  }
  EXPECT_EQ(trap.failures, 0);
}

TEST_F(BorderFrameTest, In350LineModesABlackLineSplitsTopAndBottom) {
  useScreen(frames[2]);
  settings.borderColour = 4;
  state.savedBorderColour = 4;
  drawBorderFrame(machine, settings, state);
  const ScreenState& s = machine.screen.state();
  for (int x : {30, 320, 600}) {
    EXPECT_EQ(s.pixel(x, 15), 4);
    EXPECT_EQ(s.pixel(x, 16), 0);
    EXPECT_EQ(s.pixel(x, 17), 4);
    EXPECT_EQ(s.pixel(x, 333), 4);
    EXPECT_EQ(s.pixel(x, 334), 0);
    EXPECT_EQ(s.pixel(x, 335), 4);
  }
  // At mid-height the three side lines touch, with no black column between them.
  for (int x : {20, 21, 22, 618, 619, 620}) EXPECT_EQ(s.pixel(x, 175), 4) << x;
}

TEST_F(BorderFrameTest, ShowsAFrameOnEveryOtherCall) {
  const FrameExpectation& f = frames[3];
  useScreen(f);
  settings.borderColour = 4;
  state.savedBorderColour = 4;
  const std::vector<std::uint8_t> blank(static_cast<std::size_t>(640 * 480), 0);
  for (int call = 1; call <= 4; ++call) {
    SCOPED_TRACE(::testing::Message() << "call " << call);
    clearWholeScreen();
    drawBorderFrame(machine, settings, state);
    const bool framed = call % 2 == 1;
    // The colour itself carries the alternation: 4 becomes 0 on a framed call, and the next call
    // puts 4 back.
    EXPECT_EQ(settings.borderColour, framed ? 0 : 4);
    EXPECT_EQ(machine.screen.state().viewportActive, framed);
    EXPECT_EQ(shownPicture(), framed ? framedPicture(f, 4) : blank);
  }
  // Without a frame the picture has the whole screen.
  const ScreenState& s = machine.screen.state();
  // The loop ended on call 4, an unframed one.
  EXPECT_EQ(s.clipLeft, 0);
  EXPECT_EQ(s.clipRight, 639);
  EXPECT_EQ(s.clipBottom, 479);
}

TEST_F(BorderFrameTest, ABorderColourOfZeroFramesEveryPicture) {
  useScreen(frames[0]);
  settings.borderColour = 0;
  state.savedBorderColour = 0;
  for (int call = 1; call <= 3; ++call) {
    clearWholeScreen();
    drawBorderFrame(machine, settings, state);
    EXPECT_EQ(settings.borderColour, 0);
    // A black frame cannot be seen on a cleared screen, so the active viewport is the evidence.
    EXPECT_TRUE(machine.screen.state().viewportActive) << call;
  }
}

}  // namespace
}  // namespace pluvaro::testing
