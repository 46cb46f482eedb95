#pragma once
// The screen's picture as 32-bit pixels (0xAARRGGBB), ready for a window's texture or image.
#include <cstdint>
#include <span>

#include "platform/shared/picture/screen_raster.hpp"

namespace pluvaro {

// Paints the picture into `pixels`, rows `pitch` pixels apart (pitch >= width). In mode 10 the
// blinking colour 2 is shown lit or off as `blinkLit` says; blinking text is shown steady.
void paintPicture(const Screen& screen, bool blinkLit, std::span<std::uint32_t> pixels, int pitch);

}  // namespace pluvaro
