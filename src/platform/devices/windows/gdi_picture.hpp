#pragma once
// The screen's picture in a Win32 window through plain GDI: the palette picture itself (8-bit
// colour numbers with the mode's palette, blinking colour lit or off, as the DIB's colour table)
// is stretched by StretchDIBits with nearest-neighbour sampling to the 4:3 layout of the drawable
// area, between black bars, so that every pixel stays crisp. Only the bands of rows that changed
// since the last frame are sent, and of each only the columns that changed: a running picture
// changes a few pixels per frame.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/shared/picture/picture_layout.hpp"
#include "services/palette.hpp"

namespace pluvaro {

class Screen;

class GdiPicture {
 public:
  // Draws the picture into `dc` whose drawable area is `width` x `height` pixels: all of it with
  // the bars when `whole` (or the layout, the picture's size or its palette changed), else what
  // changed since the last call.
  void present(HDC dc, const Screen& screen, bool blinkLit, int width, int height, bool whole);

 private:
  void drawBars(HDC dc, int width, int height) const;
  // Sends the source rows [firstRow, endRow) and columns [firstColumn, endColumn).
  void send(HDC dc, const std::uint8_t* indices, int pitch, int firstRow, int endRow,
            int firstColumn, int endColumn);

  struct PaletteBitmapInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  };
  PaletteBitmapInfo info_{};
  PictureLayout layout_;
  int sourceWidth_ = 0, sourceHeight_ = 0;
  Palette shownPalette_{};
  std::vector<std::uint8_t> text_;   // the text mode's grid as colour numbers
  std::vector<std::uint8_t> shown_;  // the picture as last sent, rows of sourceWidth_
};

}  // namespace pluvaro
