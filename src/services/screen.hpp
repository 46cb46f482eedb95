#pragma once
// The display layer: text mode 0 and the graphics modes 7 to 13 of the PC's EGA/VGA adapters,
// as plain state in memory. Hosts present `state()`; nothing here knows about a window.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "services/failure.hpp"

namespace pluvaro {

enum class CoordinateMode : std::uint8_t { Absolute, Relative };

struct Rgb {
  std::uint8_t red, green, blue;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};
using Palette = std::array<Rgb, 256>;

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
  Point lastPoint;
  // Row-major, pixelWidth pixels per row; only the first pixelWidth * pixelHeight are in use.
  std::array<std::uint8_t, maxWidth * maxHeight> frame{};
  // Row-major, columns cells per row; only the first columns * rows are in use.
  std::array<TextCell, maxColumns * maxRows> textGrid{};

  std::uint8_t pixel(int x, int y) const { return frame[static_cast<std::size_t>(y * pixelWidth + x)]; }
  const TextCell& cell(int row, int column) const {
    return textGrid[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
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
  ErrorCode drawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     std::int16_t colour);
  ErrorCode drawBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t colour);
  ErrorCode fillBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                    std::int16_t colour);

  const ScreenState& state() const { return state_; }
  const Palette& palette() const { return palette_; }
  // Raised by every change of the picture; a host clears it when it has presented the screen.
  bool changed() const { return changed_; }
  void markPresented() const { changed_ = false; }
  // Code 7 was printed this many times (hosts may sound it).
  std::uint32_t beeps() const { return beeps_; }

 private:
  ScreenState state_;
  Palette palette_{};
  std::uint32_t displayableModes_;
  mutable bool changed_ = true;
  std::uint32_t beeps_ = 0;
};

}  // namespace pluvaro
