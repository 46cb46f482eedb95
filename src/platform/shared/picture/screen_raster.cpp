/*
 * Gives the picture's size and draws the text grid one cell at a time. Both functions use the same
 * cell size, so a buffer of pictureSize's width times height, with the width as pitch, is just
 * large enough for rasteriseTextGrid.
 */
#include "platform/shared/picture/screen_raster.hpp"

#include "services/font.hpp"

namespace pluvaro {
namespace {

constexpr int textCellWidth = 8;
constexpr int textCellHeight = 16;

}  // namespace

PictureSize pictureSize(const ScreenState& state) {
  if (state.mode == 0) {
    return PictureSize{state.columns * textCellWidth, state.rows * textCellHeight};
  }
  return PictureSize{state.pixelWidth, state.pixelHeight};
}

void rasteriseTextGrid(const ScreenState& state, std::span<std::uint8_t> indices, int pitch) {
  const PictureSize size = pictureSize(state);
  if (state.mode != 0 || size.width <= 0 || size.height <= 0 || pitch < size.width ||
      indices.size() < static_cast<std::size_t>(size.height - 1) * pitch + size.width) {
    return;
  }
  for (int row = 1; row <= state.rows; ++row) {
    for (int column = 1; column <= state.columns; ++column) {
      const TextCell& cell = state.cell(row, column);
      // The remainders bring the numbers into range: foreground 20 becomes 4, background 9 becomes
      // 1.
      const auto foreground = static_cast<std::uint8_t>(cell.foreground % 16u);
      const auto background = static_cast<std::uint8_t>(cell.background % 8u);
      const std::span<const std::uint8_t> glyph = glyphRows(textCellHeight, cell.character);
      for (int line = 0; line < textCellHeight; ++line) {
        const int y = (row - 1) * textCellHeight + line;
        std::uint8_t* target = &indices[static_cast<std::size_t>(y) * pitch +
                                        static_cast<std::size_t>(column - 1) * textCellWidth];
        const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
        for (int bit = 0; bit < textCellWidth; ++bit) {
          // The highest bit is the leftmost pixel: 0x81 lights the first and the last of the
          // eight.
          target[bit] = (bits & (0x80u >> bit)) ? foreground : background;
        }
      }
    }
  }
}

}  // namespace pluvaro
