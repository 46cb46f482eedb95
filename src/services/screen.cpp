// Mode switching, text colours, the cursor and clearing.
#include <algorithm>

#include "services/screen.hpp"
#include "services/screen_modes.hpp"

namespace pluvaro {
namespace {

// `mode` must be in the mode table, since the lookup's nullptr is not checked here; the callers
// pass state_.mode, which only ever holds a listed mode.
std::uint8_t highestColour(int mode) {
  return findScreenMode(mode)->highestColour;
}

// Drawing colours, reduced to their low 8 bits, as the mode shows them: 16-colour modes draw
// anything above 15 in 15, mode 10 anything above 3 in 3, mode 11 anything but 0 in white, and
// mode 13 every value as itself.
std::array<std::uint8_t, 256> colourMapFor(int mode) {
  std::array<std::uint8_t, 256> map{};
  for (int value = 0; value < 256; ++value) {
    int colour = 0;
    switch (mode) {
      case 10:
        colour = std::min(value, 3);
        break;
      case 11:
        colour = value == 0 ? 0 : 1;
        break;
      case 13:
        colour = value;
        break;
      default:
        colour = std::min(value, 15);
        break;
    }
    map[static_cast<std::size_t>(value)] = static_cast<std::uint8_t>(colour);
  }
  return map;
}

}  // namespace

// Bit 0 is forced on, so text mode 0 passes the displayable test in setScreenMode whatever the
// caller's mask says.
Screen::Screen(std::uint32_t displayableModes)
    : palette_(&defaultPalette(0)),
      colourMap_(colourMapFor(0)),
      displayableModes_(displayableModes | 1u) {}

// Asking for the current mode succeeds without clearing the picture or resetting cursor, colours
// or viewport. A refused mode leaves the state untouched. The table lookup comes first, so the
// shift only sees modes 0 to 13.
ErrorCode Screen::setScreenMode(std::int16_t mode) {
  if (mode == state_.mode) return ErrorCode::None;
  const ModeEntry* entry = findScreenMode(mode);
  if (entry == nullptr || (displayableModes_ & (1u << mode)) == 0) {
    return ErrorCode::IllegalFunctionCall;
  }
  // Read before columns is overwritten below: going from mode 13 to mode 0 keeps 40 columns, from
  // mode 9 it gives 80.
  const bool fromFortyColumns = state_.columns == 40;
  state_.mode = mode;
  state_.pixelWidth = entry->pixelWidth;
  state_.pixelHeight = entry->pixelHeight;
  state_.columns = mode == 0 && fromFortyColumns ? 40 : entry->columns;
  state_.rows = entry->rows;
  state_.cellHeight = entry->cellHeight;
  state_.textColour = entry->textColour;
  state_.textBackground = 0;
  state_.cursorRow = 1;
  state_.cursorColumn = 1;
  state_.frame.fill(0);
  state_.textGrid.fill(TextCell{});
  palette_ = &defaultPalette(mode);
  colourMap_ = colourMapFor(mode);
  // Needs the new pixel size, so it comes after the assignments above.
  setWholeScreenViewport();
  ++version_;
  return ErrorCode::None;
}

// Mode 13 gives a clip of 0..319 by 0..199 and last point (160, 100). Mode 0 has no pixels, so its
// right and bottom become -1 and the clip is empty.
void Screen::setWholeScreenViewport() {
  state_.viewportActive = false;
  state_.clipLeft = 0;
  state_.clipTop = 0;
  state_.clipRight = static_cast<std::int16_t>(state_.pixelWidth - 1);
  state_.clipBottom = static_cast<std::int16_t>(state_.pixelHeight - 1);
  state_.originX = 0;
  state_.originY = 0;
  state_.lastPoint = Point{static_cast<std::int16_t>(state_.pixelWidth / 2),
                           static_cast<std::int16_t>(state_.pixelHeight / 2)};
  fitPenArea();
}

// Must run after every change of clip, origin or pixel width, because pens copy this area. A
// Relative viewport (100, 50)-(200, 150) in mode 13 gives offset 50 * 320 + 100 = 16100, left and
// top 0, spans 100. The spans are unsigned so that PointPen::plot tests both sides with one
// comparison: x = -1 wraps to a huge value and fails.
void Screen::fitPenArea() {
  const ScreenState& s = state_;
  penArea_ = {.originOffset = s.originY * s.pixelWidth + s.originX,
              .rowLength = s.pixelWidth,
              .left = s.clipLeft - s.originX,
              .top = s.clipTop - s.originY,
              .spanX = static_cast<unsigned>(s.clipRight - s.clipLeft),
              .spanY = static_cast<unsigned>(s.clipBottom - s.clipTop)};
}

// An active viewport limits clearing to its own area and leaves the cursor where it is.
ErrorCode Screen::clearScreen() {
  if (isGraphics() && state_.viewportActive) {
    fillRectangle(state_.clipLeft, state_.clipTop, state_.clipRight, state_.clipBottom, 0);
  } else {
    if (isGraphics()) {
      state_.frame.fill(0);
    } else {
      // Includes the last row, which scrolling never touches.
      clearTextRows(1, state_.rows);
    }
    state_.cursorRow = 1;
    state_.cursorColumn = 1;
  }
  ++version_;
  return ErrorCode::None;
}

ErrorCode Screen::setColour(std::int16_t foreground) {
  if (state_.mode == 11) return ErrorCode::IllegalFunctionCall;
  const int highest = isGraphics() ? highestColour(state_.mode) : 31;
  if (foreground < 0 || foreground > highest) return ErrorCode::IllegalFunctionCall;
  state_.textColour = static_cast<std::uint8_t>(foreground);
  return ErrorCode::None;
}

// Both values are checked before either is stored, so a refused call changes nothing.
ErrorCode Screen::setColour(std::int16_t foreground, std::int16_t background) {
  if (!isGraphics()) {
    if (foreground < 0 || foreground > 31 || background < 0 || background > 15) {
      return ErrorCode::IllegalFunctionCall;
    }
    state_.textColour = static_cast<std::uint8_t>(foreground);
    // Backgrounds 8 to 15 fold onto 0 to 7: 12 is stored as 4.
    state_.textBackground = static_cast<std::uint8_t>(background % 8);
    return ErrorCode::None;
  }
  // Modes 7 to 10 take a background within their colours but show none: no palette changes.
  if (state_.mode > 10) return ErrorCode::IllegalFunctionCall;
  if (background < 0 || background > highestColour(state_.mode)) {
    return ErrorCode::IllegalFunctionCall;
  }
  return setColour(foreground);
}

// The last row is allowed, but a line end there scrolls the window and puts the cursor on the row
// above.
ErrorCode Screen::locate(std::int16_t row, std::int16_t column) {
  if (row < 1 || row > state_.rows || column < 1 || column > state_.columns) {
    return ErrorCode::IllegalFunctionCall;
  }
  state_.cursorRow = row;
  state_.cursorColumn = column;
  return ErrorCode::None;
}

}  // namespace pluvaro
