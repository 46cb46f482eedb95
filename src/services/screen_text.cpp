// Text output at the cursor: glyphs, control codes, line ends and the scrolling text window
// (rows 1 to rows - 1; the last row can be written but is never scrolled).
#include <cstring>
#include <string>

#include "services/font.hpp"
#include "services/numbers.hpp"
#include "services/screen.hpp"

namespace pluvaro {

ErrorCode Screen::printText(std::string_view text, bool lineEnd) {
  return printItem(text, lineEnd);
}

ErrorCode Screen::printNumber(std::int16_t value, bool lineEnd) {
  return printItem(numberText(value) + " ", lineEnd);
}

ErrorCode Screen::printNumber(float value, bool lineEnd) {
  return printItem(numberText(value) + " ", lineEnd);
}

ErrorCode Screen::printItem(std::string_view item, bool withLineEnd) {
  // An item that does not fit on the rest of the row starts on the next one, unless the row has
  // no room to give (the cursor stands in column 1).
  const long room = state_.columns - state_.cursorColumn + 1;
  if (static_cast<long>(item.size()) > room && state_.cursorColumn != 1) lineEnd();
  for (const char character : item) writeCharacter(static_cast<std::uint8_t>(character));
  if (withLineEnd) lineEnd();
  return ErrorCode::None;
}

void Screen::writeCharacter(std::uint8_t code) {
  ScreenState& s = state_;
  const int windowBottom = s.rows - 1;
  switch (code) {
    case 7:  // the bell draws nothing
      return;
    case 9:
      tab();
      return;
    case 10:
    case 13:
      lineEnd();
      return;
    case 11:
      s.cursorRow = 1;
      s.cursorColumn = 1;
      return;
    case 12:
      clearTextRows(1, windowBottom);
      s.cursorRow = 1;
      s.cursorColumn = 1;
      return;
    case 28:  // right
      if (s.cursorColumn < s.columns) {
        ++s.cursorColumn;
      } else if (s.cursorRow < windowBottom) {
        ++s.cursorRow;
        s.cursorColumn = 1;
      }
      return;
    case 29:  // left
      if (s.cursorColumn > 1) {
        s.cursorColumn = static_cast<std::int16_t>(std::min<int>(s.cursorColumn - 1, s.columns));
      } else if (s.cursorRow > 1) {
        --s.cursorRow;
        s.cursorColumn = s.columns;
      }
      return;
    case 30:  // up
      if (s.cursorRow > 1 && s.cursorRow <= windowBottom) --s.cursorRow;
      return;
    case 31:  // down
      if (s.cursorRow < windowBottom) ++s.cursorRow;
      return;
    default:
      if (s.cursorColumn > s.columns) lineEnd();
      drawGlyph(code);
      ++s.cursorColumn;
      return;
  }
}

void Screen::tab() {
  do {
    if (state_.cursorColumn > state_.columns) lineEnd();
    drawGlyph(' ');
    ++state_.cursorColumn;
  } while ((state_.cursorColumn - 1) % 8 != 0);
}

void Screen::drawGlyph(std::uint8_t code) {
  ScreenState& s = state_;
  ++version_;
  if (!isGraphics()) {
    s.textGrid[static_cast<std::size_t>(s.cursorRow - 1) * s.columns + (s.cursorColumn - 1)] =
        TextCell{code, s.textColour, s.textBackground};
    return;
  }
  // The whole cell is written: glyph pixels in the text colour, the rest in colour 0.
  const std::span<const std::uint8_t> rows = glyphRows(s.cellHeight, code);
  const int left = 8 * (s.cursorColumn - 1);
  const int top = s.cellHeight * (s.cursorRow - 1);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    std::uint8_t* line = &s.frame[(static_cast<std::size_t>(top) + row) * s.pixelWidth + left];
    for (int x = 0; x < 8; ++x) line[x] = (rows[row] & (0x80u >> x)) != 0 ? s.textColour : 0;
  }
}

void Screen::lineEnd() {
  const int windowBottom = state_.rows - 1;
  if (state_.cursorRow >= windowBottom) {
    scrollTextWindow();
    state_.cursorRow = static_cast<std::int16_t>(windowBottom);
  } else {
    ++state_.cursorRow;
  }
  state_.cursorColumn = 1;
}

void Screen::scrollTextWindow() {
  ScreenState& s = state_;
  const int windowRows = s.rows - 1;
  if (isGraphics()) {
    const std::size_t rowBytes = static_cast<std::size_t>(s.cellHeight) * s.pixelWidth;
    std::memmove(s.frame.data(), s.frame.data() + rowBytes, rowBytes * (windowRows - 1));
  } else {
    const auto columns = static_cast<std::size_t>(s.columns);
    std::memmove(s.textGrid.data(), s.textGrid.data() + columns,
                 sizeof(TextCell) * columns * (windowRows - 1));
  }
  clearTextRows(windowRows, windowRows);
}

// Graphics modes: the rows' pixels become colour 0. Text mode: their cells become spaces in the
// current colours.
void Screen::clearTextRows(int firstRow, int lastRow) {
  ScreenState& s = state_;
  ++version_;
  if (isGraphics()) {
    const std::size_t rowBytes = static_cast<std::size_t>(s.cellHeight) * s.pixelWidth;
    std::memset(s.frame.data() + rowBytes * (firstRow - 1), 0, rowBytes * (lastRow - firstRow + 1));
    return;
  }
  const auto columns = static_cast<std::size_t>(s.columns);
  std::fill(s.textGrid.begin() + static_cast<long>(columns * (firstRow - 1)),
            s.textGrid.begin() + static_cast<long>(columns * lastRow),
            TextCell{' ', s.textColour, s.textBackground});
}

}  // namespace pluvaro
