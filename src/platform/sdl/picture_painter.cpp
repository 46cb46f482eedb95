/*
 * Turns a screen's state into 32-bit pixels in the caller's buffer. paintPicture takes the size
 * from pictureSize, checks that the buffer can hold it, then goes by the mode: mode 0 draws text
 * cells from font glyphs, other modes look each frame byte up in the palette. Nothing is kept
 * between calls, so each one repaints the whole picture.
 */
#include "platform/sdl/picture_painter.hpp"

#include <array>
#include <cstddef>

#include "services/font.hpp"

namespace pluvaro {
namespace {

constexpr int textCellWidth = 8;
constexpr int textCellHeight = 16;

// Alpha is always 0xFF; red 1, green 2, blue 3 gives 0xFF010203.
std::uint32_t argb(const Rgb& colour) {
  return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
         colour.blue;
}

void paintFrame(const ScreenState& state, const Palette& palette, std::span<std::uint32_t> pixels,
                int pitch) {
  // A table of 256 covers every value a frame byte can have, so the lookup needs no range check.
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = argb(palette[i]);
  for (int y = 0; y < state.pixelHeight; ++y) {
    const std::uint8_t* source = &state.frame[static_cast<std::size_t>(y * state.pixelWidth)];
    std::uint32_t* target = &pixels[static_cast<std::size_t>(y * pitch)];
    for (int x = 0; x < state.pixelWidth; ++x) target[x] = colours[source[x]];
  }
}

void paintTextGrid(const ScreenState& state, const Palette& palette,
                   std::span<std::uint32_t> pixels, int pitch) {
  for (int row = 1; row <= state.rows; ++row) {
    for (int column = 1; column <= state.columns; ++column) {
      const TextCell& cell = state.cell(row, column);
      // The remainders keep the palette indices in range: foreground 20 is drawn in colour 4,
      // background 9 in colour 1.
      const std::uint32_t foreground = argb(palette[cell.foreground % 16u]);
      const std::uint32_t background = argb(palette[cell.background % 8u]);
      const std::span<const std::uint8_t> glyph = glyphRows(textCellHeight, cell.character);
      for (int line = 0; line < textCellHeight; ++line) {
        const int y = (row - 1) * textCellHeight + line;
        std::uint32_t* target =
            &pixels[static_cast<std::size_t>(y * pitch + (column - 1) * textCellWidth)];
        const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
        for (int bit = 0; bit < textCellWidth; ++bit) {
          target[bit] = (bits & (0x80u >> bit)) ? foreground : background;
        }
      }
    }
  }
}

}  // namespace

PictureSize pictureSize(const ScreenState& state) {
  if (state.mode == 0) {
    return PictureSize{state.columns * textCellWidth, state.rows * textCellHeight};
  }
  return PictureSize{state.pixelWidth, state.pixelHeight};
}

void paintPicture(const Screen& screen, bool blinkLit, std::span<std::uint32_t> pixels, int pitch) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  // The last row needs only its width, not a full pitch: 640 x 400 at pitch 700 takes 399 * 700 +
  // 640 = 279940 pixels.
  if (size.width <= 0 || size.height <= 0 || pitch < size.width ||
      pixels.size() < static_cast<std::size_t>((size.height - 1) * pitch + size.width)) {
    return;
  }
  if (state.mode == 0) {
    paintTextGrid(state, screen.palette(), pixels, pitch);
  } else {
    paintFrame(state, screen.paletteForBlinkPhase(blinkLit), pixels, pitch);
  }
}

}  // namespace pluvaro
