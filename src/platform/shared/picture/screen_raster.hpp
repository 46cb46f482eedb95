#pragma once
// The screen as a display shows it, in colour numbers: a graphics mode's frame as it is, the text
// mode's grid drawn with the 8 x 16 font. Every host's picture and every snapshot start here.
#include <cstdint>
#include <span>

#include "services/screen.hpp"

namespace pluvaro {

struct PictureSize {
  int width = 0, height = 0;
  friend constexpr bool operator==(const PictureSize&, const PictureSize&) = default;
};

// The picture's size: the frame's, or 8 x 16 pixels per text cell in the text mode.
PictureSize pictureSize(const ScreenState& state);

// Draws the text grid as colour numbers into `indices`, rows `pitch` apart (pitch >= the
// picture's width): glyph pixels in the cell's foreground modulo 16 (blinking shown steady),
// the others in its background. Nothing is drawn in a graphics mode or when `indices` is short.
void rasteriseTextGrid(const ScreenState& state, std::span<std::uint8_t> indices, int pitch);

}  // namespace pluvaro
