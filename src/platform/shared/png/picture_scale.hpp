#pragma once
// Pictures enlarged for sharing: many viewers ignore PNG's pHYs and players a film's pixel
// aspect, so a small screen shows tiny and a mode of tall pixels squashed. Enlarging the picture
// itself by nearest neighbour keeps every colour exact and the palette as it is.
#include "platform/shared/png/palette_png.hpp"

namespace pluvaro {

// `picture` with each pixel made factor x factor and, with `squarePixels`, its rows (or columns)
// repeated so that a pixel that is not square on a 4:3 monitor becomes square (320 x 200 shown as
// 320 x 240). Each pixel of the result is the nearest one of `picture`; its pixel aspect keeps the
// picture's shape.
PalettePicture scaledPicture(const PalettePicture& picture, int factor, bool squarePixels);

}  // namespace pluvaro
