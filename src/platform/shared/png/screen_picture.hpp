#pragma once
// The screen as a palette picture, as a display would show it at one instant.
#include "platform/shared/png/palette_png.hpp"
#include "services/screen.hpp"

namespace pluvaro {

// Graphics modes: the frame at the mode's size, each pixel the colour number it holds, with the
// mode's palette. Text mode: the grid drawn with the 8 x 16 font (8 pixels per column, 16 per
// row), glyph pixels in the cell's foreground modulo 16 (blinking shown steady) and the others
// in its background, with the 16 standard colours.
PalettePicture pictureOf(const Screen& screen);

}  // namespace pluvaro
