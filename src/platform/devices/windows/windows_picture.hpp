#pragma once
// The shown picture in a Win32 window through plain GDI, laid onto the 4:3 layout of the
// drawable area (placeFilling) between black bars. Several windows (the saver's, one on each
// monitor) paint the same bands of one ShownPicture, each at its own layout. The picture is sampled
// with nearest neighbour here, through the same mapping that gives the area repainted for a changed
// band (placedBand), into a 32-bit image at the device's size (the mode's palette, with its
// blinking colour lit or off), and the changed bands' rectangles are copied 1:1 from it by
// SetDIBitsToDevice. GDI is left nothing to stretch: how StretchDIBits rounds the edges of a part
// of a picture stretched by a factor that is not whole is its own, and what it drew and what was
// repainted would part by a row or a column. A running picture changes a few pixels per frame.
#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/shared/picture/shown_picture.hpp"

namespace pluvaro {

class WindowsPicture {
 public:
  // Draws the picture into `dc` whose drawable area is `width` x `height` pixels: all of it with
  // the bars when `whole` (or the layout changed), else the `changed` bands that
  // ShownPicture::catchUp gave.
  void present(HDC dc, const ShownPicture& shown, std::span<const PictureBand> changed, int width,
               int height, bool whole);

 private:
  void drawBars(HDC dc, int width, int height) const;
  // Copies `area` of the placed picture (relative to its place) into the window.
  void send(HDC dc, PicturePlace area) const;

  PicturePlace place_;
  // The picture at its place's size, as the rows of a 32-bit DIB.
  std::vector<std::uint32_t> placed_;
};

}  // namespace pluvaro
