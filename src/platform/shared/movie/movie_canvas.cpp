/*
 * Enlarges palette pictures by whole factors and centres them, copying indices so that no new
 * colours arise. placeOnCanvas works in canvas pixels; canvasFrame multiplies its factor and
 * offsets by zoom, so the whole layout grows alike.
 */
#include "platform/shared/movie/movie_canvas.hpp"

#include <algorithm>
#include <cstdint>

namespace pluvaro {

CanvasPlacement placeOnCanvas(PictureSize picture, PictureSize canvas) {
  CanvasPlacement placement;
  if (picture.width <= 0 || picture.height <= 0) return placement;
  // The tighter direction decides: 320 x 200 on 720 x 400 gives min(2, 2) = 2 and lands at x = 40,
  // y = 0. The floor of 1 matters because canvasFrame divides by the factor.
  placement.factor =
      std::max(1, std::min(canvas.width / picture.width, canvas.height / picture.height));
  placement.x = (canvas.width - picture.width * placement.factor) / 2;
  placement.y = (canvas.height - picture.height * placement.factor) / 2;
  return placement;
}

PalettePicture canvasFrame(const PalettePicture& picture, PictureSize canvas, int zoom) {
  const CanvasPlacement placement = placeOnCanvas({picture.width, picture.height}, canvas);
  const int factor = placement.factor * zoom;
  const int left = placement.x * zoom, top = placement.y * zoom;
  PalettePicture frame;
  frame.width = canvas.width * zoom;
  frame.height = canvas.height * zoom;
  frame.palette = picture.palette;
  frame.paletteSize = picture.paletteSize;
  // Index 0 everywhere first: the loops below write only the picture's area, so the border is what
  // remains of this fill.
  frame.indices.assign(static_cast<std::size_t>(frame.width) * frame.height, 0);
  // One enlarged row is made once and copied into the factor rows it covers.
  const int rowWidth = std::min(picture.width * factor, frame.width - left);
  for (int y = 0; y < picture.height; ++y) {
    const int firstRow = top + y * factor;
    if (firstRow >= frame.height) break;
    auto row = frame.indices.begin() + static_cast<long>(firstRow) * frame.width + left;
    for (int x = 0; x < rowWidth; ++x) row[x] = picture.pixel(x / factor, y);
    for (int copy = 1; copy < factor && firstRow + copy < frame.height; ++copy) {
      std::copy(row, row + rowWidth, row + static_cast<long>(copy) * frame.width);
    }
  }
  return frame;
}

}  // namespace pluvaro
