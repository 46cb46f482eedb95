/*
 * Turns the screen's state into a palette picture with one colour index per pixel, row after row.
 * Text mode is drawn from the font with the default palette; the other modes copy their frame and
 * take the screen's current palette.
 */
#include "platform/png/screen_picture.hpp"

#include "services/font.hpp"

namespace pluvaro {
namespace {

constexpr int textCellHeight = 16;

PalettePicture textPicture(const ScreenState& state) {
  PalettePicture picture;
  // 80 columns and 25 rows make 640 x 400 pixels.
  picture.width = 8 * state.columns;
  picture.height = textCellHeight * state.rows;
  picture.indices.resize(static_cast<std::size_t>(picture.width) * picture.height);
  picture.palette = defaultPalette(0);
  picture.paletteSize = paletteSize(0);
  for (int row = 1; row <= state.rows; ++row) {
    for (int column = 1; column <= state.columns; ++column) {
      const TextCell& cell = state.cell(row, column);
      const auto glyph = glyphRows(textCellHeight, cell.character);
      // The remainder keeps the index within 0 to 15: 20 becomes 4.
      const auto foreground = static_cast<std::uint8_t>(cell.foreground % 16);
      const auto background = static_cast<std::uint8_t>(cell.background % 16);
      for (int y = 0; y < textCellHeight; ++y) {
        // Rows and columns count from 1. At width 640, row 2, column 3, y 0 starts at 16 * 640 +
        // 16 = 10256.
        const std::size_t start = static_cast<std::size_t>(
            ((row - 1) * textCellHeight + y) * picture.width + 8 * (column - 1));
        for (int x = 0; x < 8; ++x) {
          // The highest bit is the leftmost pixel.
          const bool lit = (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0;
          picture.indices[start + static_cast<std::size_t>(x)] = lit ? foreground : background;
        }
      }
    }
  }
  return picture;
}

}  // namespace

PalettePicture pictureOf(const Screen& screen) {
  const ScreenState& state = screen.state();
  if (state.mode == 0) return textPicture(state);
  PalettePicture picture;
  picture.width = state.pixelWidth;
  picture.height = state.pixelHeight;
  const auto size = static_cast<std::size_t>(picture.width) * picture.height;
  // The frame must hold at least width times height entries; anything beyond is left out.
  picture.indices.assign(state.frame.begin(), state.frame.begin() + static_cast<long>(size));
  picture.palette = screen.palette();
  picture.paletteSize = paletteSize(state.mode);
  return picture;
}

}  // namespace pluvaro
