/*
 * Turns a Screen into a PalettePicture by its mode: mode 0 is rasterised from the text grid, any
 * other mode is copied from the frame as it stands.
 */
#include "platform/shared/png/screen_picture.hpp"

#include "platform/shared/picture/screen_raster.hpp"

namespace pluvaro {

PalettePicture pictureOf(const Screen& screen) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  PalettePicture picture;
  picture.width = size.width;
  picture.height = size.height;
  const auto pixels = static_cast<std::size_t>(size.width) * size.height;
  if (state.mode == 0) {
    picture.indices.resize(pixels);
    rasteriseTextGrid(state, picture.indices, size.width);
  } else {
    // Only the first width x height entries are taken, so the frame must hold at least that many.
    picture.indices.assign(state.frame.begin(), state.frame.begin() + static_cast<long>(pixels));
  }
  picture.palette = screen.palette();
  picture.paletteSize = paletteSize(state.mode);
  // As the window shows it, at a PC monitor's 4:3.
  picture.aspect = fourByThreePixelAspect(size);
  return picture;
}

}  // namespace pluvaro
