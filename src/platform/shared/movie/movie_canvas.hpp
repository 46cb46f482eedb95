#pragma once
// A film has one frame size for all its frames: the largest picture seen. A smaller picture (a
// mode of fewer pixels, the text screen) is enlarged by the largest whole factor that fits and
// centred, the rest in colour 0, as a PC's monitor shows its border. A frame may be enlarged
// further as a whole by `zoom`, each pixel becoming zoom x zoom.
#include <numeric>

#include "platform/shared/picture/screen_raster.hpp"
#include "platform/shared/png/palette_png.hpp"

namespace pluvaro {

struct CanvasPlacement {
  int factor = 1;    // whole factor of the enlargement, 1 when the picture is the canvas's size
  int x = 0, y = 0;  // where its top left corner lands
};

// Where a picture of `picture`'s size lands on a canvas of `canvas`'s size (at least as large).
CanvasPlacement placeOnCanvas(PictureSize picture, PictureSize canvas);

// `picture` on a canvas of `canvas`'s size, enlarged as a whole by `zoom`: a picture of
// canvas * zoom pixels with `picture`'s palette.
PalettePicture canvasFrame(const PalettePicture& picture, PictureSize canvas, int zoom);

// The width and height of one pixel, in lowest terms, when a picture of `size` fills a 4:3
// screen: 1:1 for 640 x 480, 5:6 for 320 x 200.
struct PixelAspect {
  int width = 1, height = 1;
  friend constexpr bool operator==(const PixelAspect&, const PixelAspect&) = default;
};
PixelAspect fourByThreePixelAspect(PictureSize size);

}  // namespace pluvaro
