#pragma once
// The display layer: text mode 0 and the graphics modes 7 to 13 of the PC's EGA/VGA adapters,
// as plain state in memory. Hosts present `state()`; nothing here knows about a window.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "services/failure.hpp"
#include "services/palette.hpp"

namespace pluvaro {

enum class CoordinateMode : std::uint8_t { Absolute, Relative };

struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;  // 0 to 31; 16 and above blink
  std::uint8_t background = 0;  // 0 to 7
  friend constexpr bool operator==(const TextCell&, const TextCell&) = default;
};

struct Point {
  std::int16_t x = 0, y = 0;
};

struct ScreenState {
  static constexpr int maxWidth = 640, maxHeight = 480, maxColumns = 80, maxRows = 30;

  std::int16_t mode = 0;
  std::int16_t pixelWidth = 0, pixelHeight = 0;
  std::int16_t columns = 80, rows = 25;
  std::int16_t cellHeight = 16;
  std::int16_t cursorRow = 1, cursorColumn = 1;
  std::uint8_t textColour = 7;
  std::uint8_t textBackground = 0;
  bool viewportActive = false;
  std::int16_t clipLeft = 0, clipTop = 0, clipRight = -1, clipBottom = -1;
  std::int16_t originX = 0, originY = 0;
  // In drawing coordinates (before the origin is added): the second point of the last draw, or
  // the centre of the screen or of a Relative viewport after a mode or viewport change.
  Point lastPoint;
  // Row-major, pixelWidth pixels per row; only the first pixelWidth * pixelHeight are in use.
  std::array<std::uint8_t, std::size_t{maxWidth} * maxHeight> frame{};
  // Row-major, columns cells per row; only the first columns * rows are in use.
  std::array<TextCell, std::size_t{maxColumns} * maxRows> textGrid{};

  std::uint8_t pixel(int x, int y) const {
    return frame[static_cast<std::size_t>(y) * pixelWidth + x];
  }
  const TextCell& cell(int row, int column) const {
    return textGrid[static_cast<std::size_t>(row - 1) * columns + (column - 1)];
  }
};

// Single points in one colour, drawn as drawLine draws them, for a loop that draws many: the
// frame, the clipping area, the origin and the colour are read once, when Screen::pointPen hands
// the pen out. The pen counts the changes it made until Screen::takeBack records them with the
// last point drawn; between the two nothing else may draw on, change or read the screen. Only
// for the graphics modes.
class PointPen {
 public:
  // (x, y) in drawing coordinates, each within 16 bits.
  void plot(int x, int y) {
    if ((static_cast<unsigned>(x - area_.left) <= area_.spanX) &
        (static_cast<unsigned>(y - area_.top) <= area_.spanY)) {
      origin_[y * area_.rowLength + x] = colour_;
      ++changes_;
    }
  }

 private:
  friend class Screen;
  // The clipping area in drawing coordinates, and where drawing coordinates (0, 0) lie in the
  // frame; the screen keeps it up to date with its mode and viewport.
  struct Area {
    int originOffset = 0;
    int rowLength = 0;
    int left = 0, top = 0;
    unsigned spanX = 0, spanY = 0;
  };
  std::uint8_t* origin_ = nullptr;
  Area area_;
  std::uint8_t colour_ = 0;
  unsigned changes_ = 0;
};

class Screen {
 public:
  // `displayableModes` has bit n set when the display can show graphics mode n.
  explicit Screen(std::uint32_t displayableModes);

  ErrorCode setScreenMode(std::int16_t mode);
  ErrorCode clearScreen();
  ErrorCode setColour(std::int16_t foreground);
  ErrorCode setColour(std::int16_t foreground, std::int16_t background);
  ErrorCode locate(std::int16_t row, std::int16_t column);
  // `text` is a byte string in code page 437.
  ErrorCode printText(std::string_view text, bool lineEnd);
  ErrorCode printNumber(std::int16_t value, bool lineEnd);
  ErrorCode printNumber(float value, bool lineEnd);
  ErrorCode setViewport(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                        std::optional<std::int16_t> fillColour,
                        std::optional<std::int16_t> outlineColour, CoordinateMode mode);
  ErrorCode resetViewport();
  // A single point (both ends equal) in a graphics mode is the generator's hot path and is
  // handled here inline; every other line goes through drawLineSlow.
  ErrorCode drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::int16_t colour) {
    if (x1 == x2 && y1 == y2 && state_.mode != 0) [[likely]] {
      const int x = x1 + state_.originX, y = y1 + state_.originY;
      if (x >= state_.clipLeft && x <= state_.clipRight && y >= state_.clipTop &&
          y <= state_.clipBottom) {
        state_.frame[static_cast<std::size_t>(y) * state_.pixelWidth + x] =
            colourMap_[static_cast<std::uint8_t>(colour)];
        ++version_;
      }
      state_.lastPoint = Point{x2, y2};
      return ErrorCode::None;
    }
    return drawLineSlow(x1, y1, x2, y2, colour);
  }
  // The pen for single points in `colour`; the screen must be in a graphics mode.
  PointPen pointPen(std::int16_t colour) {
    PointPen pen;
    pen.area_ = penArea_;
    pen.origin_ = state_.frame.data() + penArea_.originOffset;
    pen.colour_ = colourMap_[static_cast<std::uint8_t>(colour)];
    return pen;
  }
  // The pen's colour becomes `colour`.
  void recolour(PointPen& pen, std::int16_t colour) const {
    pen.colour_ = colourMap_[static_cast<std::uint8_t>(colour)];
  }
  // Records the pen's points as drawLine would have, `last` the last of them; the pen stays
  // usable.
  void takeBack(PointPen& pen, Point last) {
    version_ += pen.changes_;
    pen.changes_ = 0;
    state_.lastPoint = last;
  }
  ErrorCode drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t colour);
  ErrorCode fillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t colour);

  bool isGraphics() const { return state_.mode != 0; }
  const ScreenState& state() const { return state_; }
  // The current mode's palette; in mode 10 with its blinking colour 2 lit.
  const Palette& palette() const { return *palette_; }
  // Whether the mode has a blinking colour (mode 10's colour 2), which hosts show by
  // alternating paletteForBlinkPhase(true) and paletteForBlinkPhase(false).
  bool hasBlinkingColour() const { return state_.mode == 10; }
  const Palette& paletteForBlinkPhase(bool lit) const {
    return hasBlinkingColour() ? monochromePalette(lit) : *palette_;
  }
  // Counts the changes of the picture: a host that remembers the version it presented knows
  // whether there is anything new to show.
  std::uint64_t version() const { return version_; }

 private:
  void setWholeScreenViewport();
  void fitPenArea();
  void plot(int x, int y, std::uint8_t colour);
  void horizontalSpan(int y, int xa, int xb, std::uint8_t colour, int left, int right, int top,
                      int bottom);
  void verticalSpan(int x, int ya, int yb, std::uint8_t colour, int left, int right, int top,
                    int bottom);
  void fillRectangle(int left, int top, int right, int bottom, std::uint8_t colour);
  ErrorCode drawLineSlow(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                         std::int16_t colour);
  ErrorCode printItem(std::string_view item, bool lineEnd);
  void writeCharacter(std::uint8_t code);
  void drawGlyph(std::uint8_t code);
  void lineEnd();
  void tab();
  void scrollTextWindow();
  void clearTextRows(int firstRow, int lastRow);

  ScreenState state_;
  const Palette* palette_;
  // Drawing colour (its low 8 bits) -> colour number of the current mode.
  std::array<std::uint8_t, 256> colourMap_{};
  PointPen::Area penArea_;
  std::uint32_t displayableModes_;
  std::uint64_t version_ = 1;
};

}  // namespace pluvaro
