/*
 * Draws a screen of colour numbers to a device context and keeps a copy of what it sent, so that
 * the next call can send less. present() picks the source pixels and palette, compares them with
 * the last call's, and sends either everything with the bars or just the changed bands. It must
 * store the layout and source size before it calls send() and drawBars(), which work from those
 * members.
 */
#include "platform/devices/windows/gdi_picture.hpp"

#include <algorithm>
#include <cstring>

#include "platform/shared/picture/screen_raster.hpp"
#include "services/screen.hpp"

namespace pluvaro {

void GdiPicture::present(HDC dc, const Screen& screen, bool blinkLit, int width, int height,
                         bool whole) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) return;
  const PictureLayout layout = layoutPicture(size.width, size.height, width, height);

  const std::uint8_t* indices = state.frame.data();
  int pitch = state.pixelWidth;
  const Palette* palette = &screen.paletteForBlinkPhase(blinkLit);
  // Mode 0 is rasterised into text_, whose rows are exactly size.width long, and takes the plain
  // palette, so blinkLit does not change its colours.
  if (state.mode == 0) {
    text_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    rasteriseTextGrid(state, text_, size.width);
    indices = text_.data();
    pitch = size.width;
    palette = &screen.palette();
  }
  // Compared before the members below are overwritten. A changed size must take the whole path,
  // which refills shown_ after its resize; the row comparison would otherwise read rows of the old
  // width.
  whole = whole || layout.x != layout_.x || layout.y != layout_.y ||
          layout.width != layout_.width || layout.height != layout_.height ||
          size.width != sourceWidth_ || size.height != sourceHeight_ || *palette != shownPalette_;
  layout_ = layout;
  sourceWidth_ = size.width;
  sourceHeight_ = size.height;
  shownPalette_ = *palette;
  for (std::size_t i = 0; i < palette->size(); ++i) {
    const Rgb& colour = (*palette)[i];
    info_.colours[i] = RGBQUAD{colour.blue, colour.green, colour.red, 0};
  }
  SetStretchBltMode(dc, COLORONCOLOR);

  const auto width8 = static_cast<std::size_t>(size.width);
  shown_.resize(width8 * static_cast<std::size_t>(size.height));
  if (whole) {
    drawBars(dc, width, height);
    send(dc, indices, pitch, 0, size.height, 0, size.width);
    for (int y = 0; y < size.height; ++y) {
      std::memcpy(&shown_[y * width8], indices + static_cast<std::size_t>(y * pitch), width8);
    }
    return;
  }
  // Bands of consecutive changed rows, each sent once with the columns that changed in any of
  // its rows.
  int bandStart = -1, firstColumn = size.width, endColumn = 0;
  // Runs one step past the last row, where nothing counts as changed, so that a band reaching the
  // bottom is sent too.
  for (int y = 0; y <= size.height; ++y) {
    int first = size.width, end = 0;
    if (y < size.height) {
      const std::uint8_t* now = indices + static_cast<std::size_t>(y * pitch);
      std::uint8_t* was = &shown_[y * width8];
      // Both scans rely on this difference to stop. In a 320-wide row that differs at columns 5
      // and 8, the first ends at 9 and the second at 5, giving [5, 9).
      if (std::memcmp(now, was, width8) != 0) {
        while (now[first - 1] == was[first - 1]) --first;  // first is at least 1 here
        end = first;
        first = 0;
        while (now[first] == was[first]) ++first;
        std::memcpy(was + first, now + first, static_cast<std::size_t>(end - first));
      }
    }
    if (first < end) {
      if (bandStart < 0) bandStart = y;
      firstColumn = std::min(firstColumn, first);
      endColumn = std::max(endColumn, end);
    } else if (bandStart >= 0) {
      send(dc, indices, pitch, bandStart, y, firstColumn, endColumn);
      bandStart = -1;
      firstColumn = size.width;
      endColumn = 0;
    }
  }
}

void GdiPicture::send(HDC dc, const std::uint8_t* indices, int pitch, int firstRow, int endRow,
                      int firstColumn, int endColumn) {
  const PictureLayout& l = layout_;
  // The target's edges of the source's rows and columns, as a whole stretch places them.
  const auto targetX = [&](int column) { return l.x + column * l.width / sourceWidth_; };
  // Each edge is rounded down from the whole picture, so neighbouring bands meet without gaps:
  // with 200 rows on 1080 pixels, rows 1, 2 and 3 start at offsets 5, 10 and 16.
  const auto targetY = [&](int row) { return l.y + row * l.height / sourceHeight_; };
  // The band as a top-down DIB of its own rows, so that its first row is the source's origin.
  info_.header.biSize = sizeof(BITMAPINFOHEADER);
  // The full row length, so that firstColumn can serve as the source x. GDI takes 8-bit rows as
  // padded to four bytes, so pitch must be a multiple of 4.
  info_.header.biWidth = pitch;
  info_.header.biHeight = -(endRow - firstRow);
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 256;
  StretchDIBits(dc, targetX(firstColumn), targetY(firstRow),
                targetX(endColumn) - targetX(firstColumn), targetY(endRow) - targetY(firstRow),
                firstColumn, 0, endColumn - firstColumn, endRow - firstRow,
                indices + static_cast<std::size_t>(firstRow) * static_cast<std::size_t>(pitch),
                reinterpret_cast<const BITMAPINFO*>(&info_), DIB_RGB_COLORS, SRCCOPY);
}

void GdiPicture::drawBars(HDC dc, int width, int height) const {
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const PictureLayout& l = layout_;
  const RECT bars[] = {
      {0, 0, width, l.y},
      {0, l.y + l.height, width, height},
      {0, l.y, l.x, l.y + l.height},
      {l.x + l.width, l.y, width, l.y + l.height},
  };
  // Empty bars are skipped: a 1440 x 1080 picture at x 240 in a 1920 x 1080 area leaves only the
  // left and right ones.
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
  }
}

}  // namespace pluvaro
