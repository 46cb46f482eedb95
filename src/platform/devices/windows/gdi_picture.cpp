#include "platform/devices/windows/gdi_picture.hpp"

#include <algorithm>

#include "platform/shared/picture/screen_raster.hpp"
#include "services/screen.hpp"

namespace pluvaro {
namespace {

int paddedRow(int width) {
  return (width + 3) / 4 * 4;
}

}  // namespace

void GdiPicture::present(HDC dc, const Screen& screen, bool blinkLit, int width, int height,
                         bool whole) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) return;
  const PictureLayout layout = layoutPicture(size.width, size.height, width, height);
  if (layout.x != layout_.x || layout.y != layout_.y || layout.width != layout_.width ||
      layout.height != layout_.height) {
    whole = true;
  }
  layout_ = layout;

  const std::uint8_t* indices = state.frame.data();
  int pitch = state.pixelWidth;
  const Palette* palette = &screen.paletteForBlinkPhase(blinkLit);
  if (state.mode == 0) {
    source_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
    rasteriseTextGrid(state, source_, size.width);
    indices = source_.data();
    pitch = size.width;
    palette = &screen.palette();
  }
  for (std::size_t i = 0; i < palette->size(); ++i) {
    const Rgb& colour = (*palette)[i];
    info_.colours[i] = RGBQUAD{colour.blue, colour.green, colour.red, 0};
  }

  const int scaledWidth = size.width * layout.prescaleX,
            scaledHeight = size.height * layout.prescaleY;
  const int row = paddedRow(scaledWidth);
  scaled_.resize(static_cast<std::size_t>(row) * static_cast<std::size_t>(scaledHeight));
  for (int y = 0; y < size.height; ++y) {
    const std::uint8_t* from =
        indices + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch);
    std::uint8_t* to = scaled_.data() + static_cast<std::size_t>(y * layout.prescaleY) * row;
    for (int x = 0; x < size.width; ++x) {
      for (int copy = 0; copy < layout.prescaleX; ++copy) to[x * layout.prescaleX + copy] = from[x];
    }
    for (int copy = 1; copy < layout.prescaleY; ++copy) {
      std::copy(to, to + row, to + static_cast<std::size_t>(copy) * row);
    }
  }

  info_.header.biSize = sizeof(BITMAPINFOHEADER);
  info_.header.biWidth = scaledWidth;
  info_.header.biHeight = -scaledHeight;  // top row first
  info_.header.biPlanes = 1;
  info_.header.biBitCount = 8;
  info_.header.biCompression = BI_RGB;
  info_.header.biClrUsed = 256;
  if (whole) drawBars(dc, width, height);
  // The last, smaller step to the layout's size is filtered where it is not a whole factor.
  const bool wholeFactors = layout.width == scaledWidth && layout.height == scaledHeight;
  SetStretchBltMode(dc, wholeFactors ? COLORONCOLOR : HALFTONE);
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchDIBits(dc, layout.x, layout.y, layout.width, layout.height, 0, 0, scaledWidth,
                scaledHeight, scaled_.data(), reinterpret_cast<const BITMAPINFO*>(&info_),
                DIB_RGB_COLORS, SRCCOPY);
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
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
  }
}

}  // namespace pluvaro
