/*
 * Turns colour numbers into opaque 32-bit pixels. paintPicture checks the target, then takes a
 * graphics frame directly or first draws the text grid into a temporary buffer; paintIndices maps
 * either one through a table built from the palette.
 */
#include "platform/shared/picture/picture_painter.hpp"

#include <array>
#include <cstddef>
#include <vector>

namespace pluvaro {
namespace {

std::uint32_t argb(const Rgb& colour) {
  return 0xFF000000u | (std::uint32_t{colour.red} << 16) | (std::uint32_t{colour.green} << 8) |
         colour.blue;
}

// Colour numbers of `width` x `height` pixels, rows `sourcePitch` apart, through the palette.
void paintIndices(const std::uint8_t* indices, int sourcePitch, PictureSize size,
                  const Palette& palette, std::span<std::uint32_t> pixels, int pitch) {
  // Converting the palette once leaves one lookup per pixel, and 256 entries cover every value a
  // byte can hold.
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = argb(palette[i]);
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* source = indices + static_cast<std::size_t>(y * sourcePitch);
    std::uint32_t* target = &pixels[static_cast<std::size_t>(y) * pitch];
    for (int x = 0; x < size.width; ++x) target[x] = colours[source[x]];
  }
}

}  // namespace

void paintPicture(const Screen& screen, bool blinkLit, std::span<std::uint32_t> pixels, int pitch) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  // The last row needs only its width, not a full pitch: 320 x 200 at pitch 400 needs 199 * 400 +
  // 320 = 79920 pixels.
  if (size.width <= 0 || size.height <= 0 || pitch < size.width ||
      pixels.size() < static_cast<std::size_t>(size.height - 1) * pitch + size.width) {
    return;
  }
  if (state.mode == 0) {
    std::vector<std::uint8_t> text(static_cast<std::size_t>(size.width) * size.height);
    rasteriseTextGrid(state, text, size.width);
    paintIndices(text.data(), size.width, size, screen.palette(), pixels, pitch);
  } else {
    paintIndices(state.frame.data(), state.pixelWidth, size, screen.paletteForBlinkPhase(blinkLit),
                 pixels, pitch);
  }
}

}  // namespace pluvaro
