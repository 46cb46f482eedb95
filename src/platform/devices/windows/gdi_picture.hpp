#pragma once
// The screen's picture in a Win32 window through plain GDI: the palette picture (8-bit colour
// numbers with the mode's palette as the DIB's colour table, blinking colour lit or off) is
// enlarged by whole factors with nearest-neighbour sampling and stretched by StretchDIBits to the
// 4:3 layout of the drawable area, between black bars.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/shared/picture/picture_layout.hpp"

namespace pluvaro {

class Screen;

class GdiPicture {
 public:
  // Draws the picture into `dc` whose drawable area is `width` x `height` pixels; the bars too
  // when `whole` or the layout moved.
  void present(HDC dc, const Screen& screen, bool blinkLit, int width, int height, bool whole);

 private:
  void drawBars(HDC dc, int width, int height) const;

  struct PaletteBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  };
  PaletteBitmapInfo info_{};
  PictureLayout layout_;
  std::vector<std::uint8_t> source_;  // the text mode's grid as colour numbers
  std::vector<std::uint8_t> scaled_;  // the enlarged picture, rows padded to 4 bytes
};

}  // namespace pluvaro
