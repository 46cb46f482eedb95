// Mode switching, text colours, the cursor and clearing.
#include <gtest/gtest.h>

#include <optional>

#include "services/screen.hpp"

namespace pluvaro {
namespace {

// Drives a Screen through mode changes, colour settings, cursor moves and clears, then reads the
// outcome from the ScreenState that state() returns. The parameterised tables build a fresh Screen
// for each row, so no row depends on another. Most checks first bring the screen into a state that
// differs from the defaults, because a reset, a refusal or a kept value could not be told apart
// otherwise. The reference from state() stays live across later calls, so a test that compares
// before and after takes a copy. The constant sets each bit of the display mask, in which bit n
// permits mode n.
constexpr std::uint32_t everyMode = 0xFFFFFFFFu;

// Text mode has no pixels, so its width and height are 0 and the checks derived from them expect
// clip edges of -1 and a last point of (0, 0).
struct ModeRow {
  std::int16_t mode, width, height, columns, rows, cellHeight;
  std::uint8_t textColour;
  // Wider than the colour field above it, since the 256 of mode 13 does not fit in a std::uint8_t.
  int colours;
};

class ScreenModeTable : public ::testing::TestWithParam<ModeRow> {};

TEST_P(ScreenModeTable, SwitchSetsTheModesGeometryAndDefaults) {
  const ModeRow& m = GetParam();
  Screen screen(everyMode);
  // A new Screen is already in mode 0, and setting the current mode resets nothing. The detour
  // makes the row for mode 0 a real switch too.
  ASSERT_EQ(screen.setScreenMode(8), ErrorCode::None);  // from an 80-column mode
  ASSERT_EQ(screen.setScreenMode(m.mode), ErrorCode::None);
  const ScreenState& s = screen.state();
  EXPECT_EQ(s.mode, m.mode);
  EXPECT_EQ(s.pixelWidth, m.width);
  EXPECT_EQ(s.pixelHeight, m.height);
  EXPECT_EQ(s.columns, m.columns);
  EXPECT_EQ(s.rows, m.rows);
  EXPECT_EQ(s.cellHeight, m.cellHeight);
  EXPECT_EQ(s.textColour, m.textColour);
  EXPECT_EQ(paletteSize(m.mode), m.colours);
  // Clip edges are inclusive: mode 12 is 640 x 480, so they are 639 and 479.
  EXPECT_EQ(s.clipRight, m.width - 1);
  EXPECT_EQ(s.clipBottom, m.height - 1);
  // Drawing starts from the centre after a switch, for example (320, 175) in mode 9.
  EXPECT_EQ(s.lastPoint.x, m.width / 2);
  EXPECT_EQ(s.lastPoint.y, m.height / 2);
}

// In the graphics rows the text grid follows from the pixels: columns are width / 8 and rows are
// height / cellHeight. Mode 9 gives 640 / 8 = 80 and 350 / 14 = 25; mode 12 gives 480 / 16 = 30.
INSTANTIATE_TEST_SUITE_P(Modes, ScreenModeTable,
                         ::testing::Values(ModeRow{0, 0, 0, 80, 25, 16, 7, 16},
                                           ModeRow{7, 320, 200, 40, 25, 8, 15, 16},
                                           ModeRow{9, 640, 350, 80, 25, 14, 15, 16},
                                           ModeRow{10, 640, 350, 80, 25, 14, 3, 4},
                                           ModeRow{11, 640, 480, 80, 30, 16, 1, 2},
                                           ModeRow{12, 640, 480, 80, 30, 16, 15, 16},
                                           ModeRow{13, 320, 200, 40, 25, 8, 15, 256}));

TEST(ScreenMode, TextModeTakesFortyColumnsOnlyAfterAFortyColumnMode) {
  for (std::int16_t from = 7; from <= 13; ++from) {
    // The column count carries over from the mode before, so each starting mode needs its own
    // Screen.
    Screen screen(everyMode);
    ASSERT_EQ(screen.setScreenMode(from), ErrorCode::None);
    ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
    // Modes 7 and 13 are 320 pixels wide, which makes 40 columns of 8; the modes from 8 to 12 are
    // 640 wide and lead to 80.
    const int expected = from == 7 || from == 13 ? 40 : 80;
    EXPECT_EQ(screen.state().columns, expected) << "from mode " << from;
    EXPECT_EQ(screen.state().rows, 25);
  }
}

TEST(ScreenMode, RefusedModeNumbersChangeNothing) {
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  // Equal end points draw a single pixel, which serves as a witness that the refused calls leave
  // the picture alone.
  ASSERT_EQ(screen.drawLine(5, 5, 5, 5, 4), ErrorCode::None);
  // The mask permits bits 0 to 31, so 1 to 6, 14 and 31 must be refused because no such mode
  // exists. For 32 and the negative numbers a shift of a 32-bit mask would be undefined, so they
  // have to be rejected before any such shift; the last two are the ends of the std::int16_t
  // range.
  for (const std::int16_t mode : {1, 2, 3, 4, 5, 6, 14, 31, 32, -1, -32768, 32767}) {
    EXPECT_EQ(screen.setScreenMode(mode), ErrorCode::IllegalFunctionCall) << mode;
  }
  EXPECT_EQ(screen.state().mode, 12);
  EXPECT_EQ(screen.state().pixel(5, 5), 4);
}

TEST(ScreenMode, ModeTheDisplayCannotShowFailsAndKeepsTheCurrentOne) {
  // Not even bit 0 is set here, yet the screen starts in text mode and can print.
  Screen textOnly(0);
  EXPECT_EQ(textOnly.setScreenMode(12), ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(textOnly.state().mode, 0);
  EXPECT_EQ(textOnly.printText("A", false), ErrorCode::None);

  // One bit, 1u << 12, permits mode 12 and leaves mode 13 refused although it is a valid mode
  // number.
  Screen onlyTwelve(1u << 12);
  ASSERT_EQ(onlyTwelve.setScreenMode(12), ErrorCode::None);
  EXPECT_EQ(onlyTwelve.setScreenMode(13), ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(onlyTwelve.state().mode, 12);
  EXPECT_EQ(onlyTwelve.setScreenMode(0), ErrorCode::None);  // text is always there
}

TEST(ScreenMode, SettingTheCurrentModeKeepsPictureViewportCursorAndColour) {
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  // The fifth argument is the fill, left out here, and the sixth the outline colour. The outline
  // lies one pixel outside the area, so its corner is at (9, 9).
  ASSERT_EQ(screen.setViewport(10, 10, 100, 100, std::nullopt, 2, CoordinateMode::Relative),
            ErrorCode::None);
  // Relative coordinates add the viewport's origin: (1, 1) lands on pixel (10 + 1, 10 + 1) = (11,
  // 11).
  ASSERT_EQ(screen.drawLine(1, 1, 1, 1, 5), ErrorCode::None);
  ASSERT_EQ(screen.setColour(3), ErrorCode::None);
  ASSERT_EQ(screen.locate(7, 9), ErrorCode::None);
  // Must be a copy; a reference would follow the screen and compare the state with itself.
  const ScreenState before = screen.state();

  EXPECT_EQ(screen.setScreenMode(12), ErrorCode::None);
  // A reference on purpose: the pixel checks after clearScreen() read the new picture through it.
  const ScreenState& after = screen.state();
  EXPECT_EQ(after.frame, before.frame);
  EXPECT_TRUE(after.viewportActive);
  EXPECT_EQ(after.clipLeft, 10);
  EXPECT_EQ(after.originX, 10);
  EXPECT_EQ(after.cursorRow, 7);
  EXPECT_EQ(after.cursorColumn, 9);
  EXPECT_EQ(after.textColour, 3);

  // Only a following clear clears: here the viewport's area, the outline stays.
  EXPECT_EQ(screen.clearScreen(), ErrorCode::None);
  EXPECT_EQ(after.pixel(11, 11), 0);
  EXPECT_EQ(after.pixel(9, 9), 2);
}

TEST(ScreenMode, SwitchClearsAndResetsCursorColourAndViewport) {
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
  ASSERT_EQ(screen.setColour(14, 1), ErrorCode::None);
  ASSERT_EQ(screen.printText("x", false), ErrorCode::None);
  ASSERT_EQ(screen.setScreenMode(9), ErrorCode::None);
  // Fill colour 6 covers (10, 10), so the 0 expected there after the switch is a real change.
  ASSERT_EQ(screen.setViewport(1, 1, 50, 50, 6, std::nullopt, CoordinateMode::Relative),
            ErrorCode::None);
  ASSERT_EQ(screen.locate(3, 3), ErrorCode::None);

  ASSERT_EQ(screen.setScreenMode(13), ErrorCode::None);
  const ScreenState& s = screen.state();
  EXPECT_EQ(s.pixel(10, 10), 0);
  EXPECT_FALSE(s.viewportActive);
  EXPECT_EQ(s.originX, 0);
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorColumn, 1);
  EXPECT_EQ(s.textBackground, 0);

  // The "x" was printed at cell (1, 1) in the first text mode. A blank in 7 on 0 shows that the
  // old grid does not come back after the graphics modes.
  ASSERT_EQ(screen.setScreenMode(0), ErrorCode::None);
  EXPECT_EQ(s.cell(1, 1), (TextCell{' ', 7, 0}));
  EXPECT_EQ(s.textColour, 7);
}

// An empty background selects the call with one argument. It is not the same as background 0: mode
// 12 accepts colour 11 alone but refuses 3 with background 0.
struct ColourRow {
  std::int16_t mode;
  std::int16_t foreground;
  std::optional<std::int16_t> background;
  bool accepted;
};

class SetColourTable : public ::testing::TestWithParam<ColourRow> {};

TEST_P(SetColourTable, AcceptsOnlyTheModesRange) {
  const ColourRow& c = GetParam();
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(c.mode), ErrorCode::None);
  // A copy, so that a refused call can be shown to leave both colours as they were, even when just
  // one of the two arguments was out of range.
  const ScreenState before = screen.state();
  const ErrorCode result =
      c.background ? screen.setColour(c.foreground, *c.background) : screen.setColour(c.foreground);
  if (!c.accepted) {
    EXPECT_EQ(result, ErrorCode::IllegalFunctionCall);
    EXPECT_EQ(screen.state().textColour, before.textColour);
    EXPECT_EQ(screen.state().textBackground, before.textBackground);
    return;
  }
  EXPECT_EQ(result, ErrorCode::None);
  EXPECT_EQ(screen.state().textColour, c.foreground);
  // Text mode keeps the background modulo 8, so 15 becomes 7. In mode 9 a background of 2 is
  // accepted, yet textBackground stays 0.
  const int background = c.mode == 0 && c.background ? *c.background % 8 : 0;
  EXPECT_EQ(screen.state().textBackground, background);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SetColourTable,
    ::testing::Values(ColourRow{0, 31, std::nullopt, true}, ColourRow{0, 32, std::nullopt, false},
                      ColourRow{0, -1, std::nullopt, false}, ColourRow{0, 15, 1, true},
                      ColourRow{0, 15, 9, true},  // background 9 is stored as 1
                      ColourRow{0, 15, 15, true}, ColourRow{0, 15, 16, false},
                      ColourRow{0, 15, -1, false}, ColourRow{0, 40, 1, false},
                      ColourRow{12, 11, std::nullopt, true}, ColourRow{12, 15, std::nullopt, true},
                      ColourRow{12, 16, std::nullopt, false}, ColourRow{12, 3, 0, false},
                      ColourRow{13, 255, std::nullopt, true},
                      ColourRow{13, 256, std::nullopt, false}, ColourRow{13, 1, 0, false},
                      ColourRow{11, 1, std::nullopt, false}, ColourRow{11, 0, std::nullopt, false},
                      ColourRow{7, 15, std::nullopt, true}, ColourRow{8, 16, std::nullopt, false},
                      ColourRow{9, 0, std::nullopt, true}, ColourRow{10, 3, std::nullopt, true},
                      ColourRow{10, 4, std::nullopt, false}, ColourRow{9, 14, 2, true},
                      ColourRow{10, 2, 4, false}));

// One target cell, counted from 1 in both directions, so row 0 and column 0 are outside the grid.
struct LocateRow {
  std::int16_t mode, row, column;
  bool accepted;
};

class LocateTable : public ::testing::TestWithParam<LocateRow> {};

TEST_P(LocateTable, AcceptsTheGridIncludingTheLastRow) {
  const LocateRow& l = GetParam();
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(l.mode), ErrorCode::None);
  // Starts away from home, so a refused call that moved the cursor to (1, 1) would be noticed.
  ASSERT_EQ(screen.locate(2, 2), ErrorCode::None);
  const ErrorCode result = screen.locate(l.row, l.column);
  EXPECT_EQ(result, l.accepted ? ErrorCode::None : ErrorCode::IllegalFunctionCall);
  EXPECT_EQ(screen.state().cursorRow, l.accepted ? l.row : 2);
  EXPECT_EQ(screen.state().cursorColumn, l.accepted ? l.column : 2);
}

// Limits come from the mode's own grid: row 30 exists in mode 12 but text mode ends at 25, and
// mode 13 ends at column 40. The last row can be reached here although scrolling leaves it out.
INSTANTIATE_TEST_SUITE_P(Modes, LocateTable,
                         ::testing::Values(LocateRow{12, 30, 1, true}, LocateRow{12, 31, 1, false},
                                           LocateRow{12, 29, 80, true}, LocateRow{12, 1, 81, false},
                                           LocateRow{12, 0, 1, false}, LocateRow{12, 1, 0, false},
                                           LocateRow{0, 25, 1, true}, LocateRow{0, 26, 1, false},
                                           LocateRow{13, 25, 40, true}, LocateRow{13, 5, 41, false},
                                           LocateRow{12, -32768, 1, false},
                                           LocateRow{12, 1, 32767, false}));

TEST(ClearScreen, GraphicsWithoutViewportClearsAllAndHomesTheCursor) {
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  // Both corners are inclusive, so this colours the whole 640 x 480 picture and the clear has to
  // reach (639, 479).
  ASSERT_EQ(screen.fillBox(0, 0, 639, 479, 9), ErrorCode::None);
  ASSERT_EQ(screen.locate(10, 10), ErrorCode::None);
  ASSERT_EQ(screen.setColour(4), ErrorCode::None);
  ASSERT_EQ(screen.clearScreen(), ErrorCode::None);
  const ScreenState& s = screen.state();
  EXPECT_EQ(s.pixel(0, 0), 0);
  EXPECT_EQ(s.pixel(639, 479), 0);
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorColumn, 1);
  // Clearing homes the cursor but keeps the text colour, unlike a switch to another mode.
  EXPECT_EQ(s.textColour, 4);
}

TEST(ClearScreen, GraphicsWithViewportClearsOnlyItsAreaAndKeepsTheCursor) {
  Screen screen(everyMode);
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  ASSERT_EQ(screen.fillBox(0, 0, 639, 479, 9), ErrorCode::None);
  // With neither fill nor outline, setting the viewport paints nothing, so the zeros inside come
  // from the clear. Its edges are inclusive: (200, 150) is cleared while (201, 150) and (150, 151)
  // keep colour 9.
  ASSERT_EQ(
      screen.setViewport(100, 100, 200, 150, std::nullopt, std::nullopt, CoordinateMode::Absolute),
      ErrorCode::None);
  ASSERT_EQ(screen.locate(10, 10), ErrorCode::None);
  ASSERT_EQ(screen.clearScreen(), ErrorCode::None);
  const ScreenState& s = screen.state();
  EXPECT_EQ(s.pixel(100, 100), 0);
  EXPECT_EQ(s.pixel(200, 150), 0);
  EXPECT_EQ(s.pixel(99, 100), 9);
  EXPECT_EQ(s.pixel(201, 150), 9);
  EXPECT_EQ(s.pixel(150, 151), 9);
  EXPECT_EQ(s.cursorRow, 10);
  EXPECT_EQ(s.cursorColumn, 10);
}

TEST(ClearScreen, TextModeFillsEveryRowWithSpacesInTheCurrentColours) {
  Screen screen(everyMode);
  // The bottom right cell is the hardest to reach: it is in the last column and in the row that
  // scrolling skips. The "Z" there shows whether the clear covers it.
  ASSERT_EQ(screen.locate(25, 80), ErrorCode::None);
  ASSERT_EQ(screen.printText("Z", false), ErrorCode::None);
  ASSERT_EQ(screen.setColour(15, 1), ErrorCode::None);
  ASSERT_EQ(screen.clearScreen(), ErrorCode::None);
  const ScreenState& s = screen.state();
  EXPECT_EQ(s.cell(1, 1), (TextCell{' ', 15, 1}));
  EXPECT_EQ(s.cell(25, 80), (TextCell{' ', 15, 1}));
  EXPECT_EQ(s.cursorRow, 1);
  EXPECT_EQ(s.cursorColumn, 1);
}

TEST(ScreenChanges, CountedByEveryChangeOfThePicture) {
  Screen screen(everyMode);
  std::uint64_t seen = screen.version();
  // Each call compares with the version seen by the previous call and then moves that mark, so it
  // reports just the steps in between. Calling it twice after one step would give false the second
  // time.
  const auto changedSinceSeen = [&] {
    const bool changed = screen.version() != seen;
    seen = screen.version();
    return changed;
  };
  ASSERT_EQ(screen.setScreenMode(12), ErrorCode::None);
  EXPECT_TRUE(changedSinceSeen());
  ASSERT_EQ(screen.drawLine(-5, 10, -5, 10, 3), ErrorCode::None);  // outside: nothing to show
  EXPECT_FALSE(changedSinceSeen());
  ASSERT_EQ(screen.drawLine(5, 10, 5, 10, 3), ErrorCode::None);
  EXPECT_TRUE(changedSinceSeen());
  ASSERT_EQ(screen.printText("a", false), ErrorCode::None);
  EXPECT_TRUE(changedSinceSeen());
}

}  // namespace
}  // namespace pluvaro
