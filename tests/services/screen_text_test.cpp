// Text output: glyph cells, the fit rule, line ends, scrolling and the control codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "services/font.hpp"
#include "services/screen.hpp"

namespace pluvaro {
namespace {

// Prints through a Screen at a cursor placed with locate() and checks where the characters end up.
// In graphics modes cellShows() compares pixels with the font's glyph; in text mode rowText() and
// cell() read the character grid. Rows and columns count from 1, and all rows but the last form
// the window that scrolls. The TextScreen fixture shares one Screen among its helpers, while the
// table of cursor codes builds its own in 80-column text mode.
constexpr std::uint32_t everyMode = 0xFFFFFFFFu;

// Whether the cell shows `code` in `colour` with colour 0 around the glyph.
::testing::AssertionResult cellShows(const ScreenState& s, int row, int column, std::uint8_t code,
                                     std::uint8_t colour) {
  const auto glyph = glyphRows(s.cellHeight, code);
  for (int y = 0; y < s.cellHeight; ++y) {
    for (int x = 0; x < 8; ++x) {
      const bool lit = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
      // Turns a cell counted from 1 into pixels counted from 0: row 4, column 4 with 16-line cells
      // starts at (24, 48).
      const int px = 8 * (column - 1) + x, py = s.cellHeight * (row - 1) + y;
      // Unlit pixels must be 0, so a glyph drawn over an old picture without erasing it fails.
      // Passing a space therefore checks for an empty cell, whatever the colour.
      if (s.pixel(px, py) != (lit ? colour : 0)) {
        return ::testing::AssertionFailure() << "pixel (" << px << ", " << py << ") of cell " << row
                                             << "," << column << " is " << int{s.pixel(px, py)};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::string rowText(const ScreenState& s, int row) {
  std::string text;
  for (int column = 1; column <= s.columns; ++column) {
    text += static_cast<char>(s.cell(row, column).character);
  }
  // For a row of spaces find_last_not_of() returns npos, and npos + 1 wraps to 0, which yields an
  // empty string.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

class TextScreen : public ::testing::Test {
 protected:
  // Mode 8 has 80 columns, so a later mode(0) is a real switch and gives 80-column text.
  void SetUp() override { ASSERT_EQ(screen.setScreenMode(8), ErrorCode::None); }
  void mode(std::int16_t m) { ASSERT_EQ(screen.setScreenMode(m), ErrorCode::None); }
  // A failed ASSERT in a helper leaves just the helper; the test goes on and its own checks still
  // run.
  void at(std::int16_t row, std::int16_t column) {
    ASSERT_EQ(screen.locate(row, column), ErrorCode::None);
  }
  void print(std::string_view text, bool lineEnd = false) {
    ASSERT_EQ(screen.printText(text, lineEnd), ErrorCode::None);
  }
  const ScreenState& s() const { return screen.state(); }
  Screen screen{everyMode};
};

TEST_F(TextScreen, GlyphCellsOverwriteTheirPixelsAndIgnoreTheViewport) {
  mode(12);
  // A coloured picture shows whether each cell paints its background, and gives the neighbouring
  // pixels a value to keep.
  ASSERT_EQ(screen.fillBox(0, 0, 639, 479, 4), ErrorCode::None);
  ASSERT_EQ(
      screen.setViewport(200, 200, 300, 300, std::nullopt, std::nullopt, CoordinateMode::Relative),
      ErrorCode::None);
  // Copied, because s() returns the live state.
  const Point lastPoint = s().lastPoint;
  ASSERT_EQ(screen.setColour(11), ErrorCode::None);
  at(4, 4);
  print("Instellingen:");
  const std::string text = "Instellingen:";
  for (std::size_t i = 0; i < text.size(); ++i) {
    EXPECT_TRUE(cellShows(s(), 4, 4 + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), 11));
  }
  EXPECT_EQ(s().pixel(23, 48), 4);  // left of the first cell
  // 13 characters of 8 pixels end at 24 + 104 = 128, the first pixel right of the text; the cursor
  // is then at 4 + 13 = 17.
  EXPECT_EQ(s().pixel(24 + 8 * 13, 48), 4);
  EXPECT_EQ(s().pixel(24, 47), 4);
  EXPECT_EQ(s().pixel(24, 64), 4);
  EXPECT_EQ(s().cursorColumn, 17);
  EXPECT_EQ(s().lastPoint.x, lastPoint.x);
  EXPECT_EQ(s().lastPoint.y, lastPoint.y);
}

TEST_F(TextScreen, CellHeightsFollowTheMode) {
  // Covers the three cell heights: 8 lines in modes 7 and 13, 14 in modes 9 and 10, and 16 in mode
  // 11.
  for (const std::int16_t m : {7, 9, 10, 11, 13}) {
    mode(m);
    at(2, 3);
    // A hex escape takes as many hex digits as follow; it ends here because g is not one.
    print("\x18g");  // the up arrow and a letter with a descender
    EXPECT_TRUE(cellShows(s(), 2, 3, 24, s().textColour)) << "mode " << m;
    EXPECT_TRUE(cellShows(s(), 2, 4, 'g', s().textColour)) << "mode " << m;
  }
}

TEST_F(TextScreen, TextModeCellsTakeTheCharacterAndBothColours) {
  mode(0);
  ASSERT_EQ(screen.setColour(20, 3), ErrorCode::None);
  at(25, 79);
  print("\x82\x08");  // code 8 is drawn like any glyph
  EXPECT_EQ(s().cell(25, 79), (TextCell{0x82, 20, 3}));
  EXPECT_EQ(s().cell(25, 80), (TextCell{8, 20, 3}));
  // Still 7 on 0: filling the last cell of the screen did not scroll, which would have left row 24
  // in the current colours.
  EXPECT_EQ(s().cell(24, 80), (TextCell{' ', 7, 0}));
}

TEST_F(TextScreen, ItemThatDoesNotFitStartsOnTheNextRow) {
  mode(0);
  // Columns 75 to 80 leave six places for eight characters, so the whole item moves down and row 3
  // stays empty.
  at(3, 75);
  print("abcdefgh");
  EXPECT_EQ(rowText(s(), 3), "");
  EXPECT_EQ(rowText(s(), 4), "abcdefgh");
  EXPECT_EQ(s().cursorColumn, 9);
}

TEST_F(TextScreen, ItemLongerThanARowFromColumnOneWraps) {
  mode(7);  // 40 columns
  at(1, 1);
  // No row can hold 45 characters and the cursor is already in column 1, so the text starts here
  // without a blank row: 40 on row 1, 5 on row 2.
  print(std::string(45, 'x'));
  EXPECT_EQ(s().cursorRow, 2);
  EXPECT_EQ(s().cursorColumn, 6);
  EXPECT_TRUE(cellShows(s(), 2, 5, 'x', 15));
}

TEST_F(TextScreen, TextEndingInTheLastColumnLeavesTheCursorBeyondIt) {
  mode(0);
  at(3, 76);
  print("abcde");
  EXPECT_EQ(s().cursorRow, 3);
  // Column 81 means the row is full but the move to the next is still pending. Moving at once
  // would make a following line end skip a row.
  EXPECT_EQ(s().cursorColumn, 81);
  print("f");  // the next character starts a new line
  EXPECT_EQ(s().cell(4, 1).character, 'f');
  EXPECT_EQ(s().cursorColumn, 2);

  at(10, 76);
  print("abcde", true);  // a line end alone moves only one row
  EXPECT_EQ(s().cursorRow, 11);
  EXPECT_EQ(s().cursorColumn, 1);
}

TEST_F(TextScreen, NumbersPrintWithASignPositionAndOneSpaceAsOneItem) {
  mode(0);
  at(1, 1);
  ASSERT_EQ(screen.printNumber(std::int16_t{12}, false), ErrorCode::None);
  ASSERT_EQ(screen.printNumber(5.0f, false), ErrorCode::None);
  ASSERT_EQ(screen.printNumber(std::int16_t{-3}, true), ErrorCode::None);
  // The items are " 12 ", " 5 " and "-3 ", ten columns together; rowText() trims the last space,
  // so cell 10 is checked separately.
  EXPECT_EQ(rowText(s(), 1), " 12  5 -3");
  EXPECT_EQ(s().cell(1, 10).character, ' ');
  EXPECT_EQ(s().cursorRow, 2);

  at(5, 78);  // " 12 " does not fit in the three columns left
  // The trailing space counts for the fit: " 12" alone would fill columns 78 to 80, but all four
  // characters must go to row 6.
  ASSERT_EQ(screen.printNumber(std::int16_t{12}, false), ErrorCode::None);
  EXPECT_EQ(rowText(s(), 6), " 12");
  EXPECT_EQ(s().cursorColumn, 5);
}

TEST_F(TextScreen, LineEndOnTheWindowsBottomRowScrollsTheGraphicsWindow) {
  mode(12);
  at(2, 1);
  print("A");
  at(29, 1);
  print("B");
  at(30, 1);
  print("C");
  ASSERT_EQ(screen.locate(29, 5), ErrorCode::None);
  // An empty text with a line end scrolls the window, rows 1 to 29 in mode 12, up by one row: A
  // moves from 2 to 1 and B from 29 to 28.
  print("", true);
  EXPECT_EQ(s().cursorRow, 29);
  EXPECT_EQ(s().cursorColumn, 1);
  EXPECT_TRUE(cellShows(s(), 1, 1, 'A', 15));
  EXPECT_TRUE(cellShows(s(), 28, 1, 'B', 15));
  EXPECT_TRUE(cellShows(s(), 29, 1, ' ', 15));  // the freed row is colour 0
  EXPECT_TRUE(cellShows(s(), 30, 1, 'C', 15));  // the last row never scrolls
}

TEST_F(TextScreen, LineEndOnTheLastRowScrollsTheWindowAndStaysAboveIt) {
  mode(0);
  at(2, 1);
  print("top");
  at(25, 1);
  // Row 25 is outside the window, so its text stays while rows 1 to 24 scroll, and the cursor goes
  // to the freed row 24.
  print("last", true);
  EXPECT_EQ(s().cursorRow, 24);
  EXPECT_EQ(rowText(s(), 1), "top");
  EXPECT_EQ(rowText(s(), 25), "last");
  EXPECT_EQ(rowText(s(), 24), "");
  print("x");
  EXPECT_EQ(rowText(s(), 24), "x");
}

TEST_F(TextScreen, TextModeScrollFillsTheFreedRowInTheCurrentColours) {
  mode(0);
  ASSERT_EQ(screen.setColour(14, 2), ErrorCode::None);
  at(24, 1);
  print("abc", true);
  EXPECT_EQ(rowText(s(), 23), "abc");
  EXPECT_EQ(s().cell(24, 1), (TextCell{' ', 14, 2}));
  // The row below the window keeps its old colours, as it takes no part in the scroll.
  EXPECT_EQ(s().cell(25, 1), (TextCell{' ', 7, 0}));
}

TEST_F(TextScreen, WritingPastTheEndOfTheWindowScrolls) {
  mode(13);
  at(24, 39);
  // Fills columns 39 and 40 without scrolling; the pending move happens with the "z", which pushes
  // "xy" up to row 23.
  print("xy");
  print("z");
  EXPECT_EQ(s().cursorRow, 24);
  EXPECT_EQ(s().cursorColumn, 2);
  EXPECT_TRUE(cellShows(s(), 23, 39, 'x', 15));
  EXPECT_TRUE(cellShows(s(), 23, 40, 'y', 15));
  EXPECT_TRUE(cellShows(s(), 24, 1, 'z', 15));
}

// Codes 28 to 31 move right, left, up and down, 11 goes home, 10 to the start of the next row, 13
// to the start of the same row, and 7 stays put. Right and left cross row ends inside the window,
// (5, 80) to (6, 1), but stop at its corners. From row 25, code 28 stays in that row, and up and
// down do nothing.
struct CursorCode {
  std::uint8_t code;
  std::int16_t row, column;
  std::int16_t expectedRow, expectedColumn;
};

class CursorCodeTable : public ::testing::TestWithParam<CursorCode> {};

TEST_P(CursorCodeTable, MovesTheCursorAndDrawsNothing) {
  const CursorCode& c = GetParam();
  Screen screen(everyMode);
  ASSERT_EQ(screen.locate(c.row, c.column), ErrorCode::None);
  // auto makes a copy of the grid, so the later comparison is against the cells before printing.
  const auto grid = screen.state().textGrid;
  const std::string text(1, static_cast<char>(c.code));
  ASSERT_EQ(screen.printText(text, false), ErrorCode::None);
  EXPECT_EQ(screen.state().cursorRow, c.expectedRow);
  EXPECT_EQ(screen.state().cursorColumn, c.expectedColumn);
  EXPECT_EQ(screen.state().textGrid, grid);
}

// 80 x 25 text mode: the window is rows 1 to 24.
INSTANTIATE_TEST_SUITE_P(
    Codes, CursorCodeTable,
    ::testing::Values(CursorCode{28, 5, 10, 5, 11}, CursorCode{28, 5, 80, 6, 1},
                      CursorCode{28, 24, 80, 24, 80}, CursorCode{28, 25, 80, 25, 80},
                      CursorCode{28, 25, 3, 25, 4}, CursorCode{29, 5, 10, 5, 9},
                      CursorCode{29, 5, 1, 4, 80}, CursorCode{29, 1, 1, 1, 1},
                      CursorCode{30, 5, 10, 4, 10}, CursorCode{30, 1, 10, 1, 10},
                      CursorCode{30, 25, 10, 25, 10}, CursorCode{31, 5, 10, 6, 10},
                      CursorCode{31, 24, 10, 24, 10}, CursorCode{31, 25, 10, 25, 10},
                      CursorCode{11, 17, 33, 1, 1}, CursorCode{10, 5, 10, 6, 1},
                      CursorCode{13, 24, 10, 24, 1}, CursorCode{7, 5, 10, 5, 10}));

TEST_F(TextScreen, CursorMovesFromBeyondTheLastColumnInsideAnItem) {
  mode(0);
  at(3, 1);
  // The 80 letters leave the cursor at the pending column 81. Code 28 then goes to the first
  // column of the next row, not the second, and code 29 below steps back onto column 80.
  print(std::string(80, 'a') + "\x1c");
  EXPECT_EQ(s().cursorRow, 4);
  EXPECT_EQ(s().cursorColumn, 1);
  at(3, 1);
  print(std::string(80, 'a') + "\x1d");
  EXPECT_EQ(s().cursorRow, 3);
  EXPECT_EQ(s().cursorColumn, 80);
}

TEST_F(TextScreen, BellIsNotDrawnAndDoesNotMoveTheCursor) {
  mode(12);
  print("\a\a");
  EXPECT_EQ(s().cursorColumn, 1);
  // A drawn glyph for code 7 would leave lit pixels in the frame, which is otherwise all 0 after
  // the switch.
  EXPECT_TRUE(
      std::all_of(s().frame.begin(), s().frame.end(), [](std::uint8_t p) { return p == 0; }));
}

TEST_F(TextScreen, TabWritesSpacesToTheNextTabStop) {
  mode(0);
  at(1, 1);
  // Tab stops are at 1, 9, 17, 25. After "ab" the cursor is at 3 and goes to 9; after "c" it goes
  // from 10 to 17, then to 25 for "d".
  print("ab\tc\t\td");
  EXPECT_EQ(rowText(s(), 1), "ab      c               d");
  at(2, 9);
  // On a tab stop already, so it advances a full eight columns.
  print("\t");
  EXPECT_EQ(s().cursorColumn, 17);
  at(2, 80);
  print("x\t");  // does not fit: starts a new row
  EXPECT_EQ(s().cursorRow, 3);
  EXPECT_EQ(s().cursorColumn, 9);
}

TEST_F(TextScreen, FormFeedClearsTheWindowButNotTheLastRow) {
  mode(12);
  at(1, 1);
  print("top");
  at(29, 1);
  print("bottom");
  at(30, 1);
  print("last");
  // Printed from row 30, below the window, yet it empties rows 1 to 29 and homes the cursor while
  // the text on row 30 stays.
  print("\f");
  EXPECT_EQ(s().cursorRow, 1);
  EXPECT_EQ(s().cursorColumn, 1);
  EXPECT_TRUE(cellShows(s(), 1, 1, ' ', 15));
  EXPECT_TRUE(cellShows(s(), 29, 1, ' ', 15));
  EXPECT_TRUE(cellShows(s(), 30, 1, 'l', 15));
}

}  // namespace
}  // namespace pluvaro
