#pragma once
// A film has one frame size for all its frames: the largest picture seen. A smaller picture (a
// mode of fewer pixels, the text screen) is enlarged by the largest whole factor that fits and
// centred, the rest in colour 0, as a PC's monitor shows its border. A frame may be enlarged
// further as a whole by `zoom`, each pixel becoming zoom x zoom.
#include <numeric>

#include "platform/shared/picture/picture_layout.hpp"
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

}  // namespace pluvaro
