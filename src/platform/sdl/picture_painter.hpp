#pragma once
// The screen's picture as 32-bit pixels (0xAARRGGBB), ready for a streaming texture: a graphics
// mode's frame through its palette, or the text grid drawn with the 8 x 16 font.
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

// Paints the picture into `pixels`, rows `pitch` pixels apart (pitch >= width). In mode 10 the
// blinking colour 2 is shown lit or off as `blinkLit` says; blinking text is shown steady.
void paintPicture(const Screen& screen, bool blinkLit, std::span<std::uint32_t> pixels, int pitch);

}  // namespace pluvaro
