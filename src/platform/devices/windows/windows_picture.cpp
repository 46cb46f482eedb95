/*
 * Keeps the picture at its placed size in placed_ and copies bands of it to a device context, with
 * black bars around it. A whole repaint or a changed place clears that buffer, draws the bars and
 * widens the work to the full picture. Each band is painted into the buffer first and then sent
 * from it, both by the place_ that present() has settled.
 */
#include "platform/devices/windows/windows_picture.hpp"

#include <array>
#include <cstddef>

namespace pluvaro {

void WindowsPicture::present(HDC dc, const ShownPicture& shown,
                             std::span<const PictureBand> changed, int width, int height,
                             bool whole) {
  const PictureSize size = shown.size();
  if (size.width <= 0 || size.height <= 0 || width <= 0 || height <= 0) return;
  const PicturePlace place = placeFilling(size.width, size.height, width, height);
  const PictureBand all{0, size.height, 0, size.width};
  if (whole || place != place_) {
    place_ = place;
    placed_.assign(static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height),
                   0);
    drawBars(dc, width, height);
    // The span only points at `all`, which is therefore declared outside this block to outlive the
    // loop below.
    changed = std::span<const PictureBand>(&all, 1);
  }
  if (changed.empty()) return;
  // As a 32-bit DIB lies in memory: blue, green, red and a byte left unused.
  std::array<std::uint32_t, 256> colours{};
  const Palette& palette = shown.palette();
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Red 0x12, green 0x34 and blue 0x56 give 0x00123456, in memory 56 34 12 00.
    colours[i] = (std::uint32_t{palette[i].red} << 16) | (std::uint32_t{palette[i].green} << 8) |
                 palette[i].blue;
  }
  // Bands are placed from the buffer's own origin; send() adds the bars' offset.
  const PicturePlace inPlaced{0, 0, place_.width, place_.height};
  for (const PictureBand& band : changed) {
    paintPlacedBand(shown, band, colours, std::span<std::uint32_t>(placed_), place_.width,
                    inPlaced);
    send(dc, placedBand(size, inPlaced, band));
  }
}

void WindowsPicture::send(HDC dc, PicturePlace area) const {
  if (area.width <= 0 || area.height <= 0) return;  // left out of a reduced picture
  // The area's rows as a top-down DIB of their own, so that its first row is the source's
  // origin; copied 1:1, with nothing for GDI to stretch.
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // The full buffer width, as rows lie that far apart; area.left picks the columns.
  info.bmiHeader.biWidth = place_.width;
  info.bmiHeader.biHeight = -area.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(
      dc, place_.left + area.left, place_.top + area.top, static_cast<DWORD>(area.width),
      static_cast<DWORD>(area.height), area.left, 0, 0, static_cast<UINT>(area.height),
      &placed_[static_cast<std::size_t>(area.top) * static_cast<std::size_t>(place_.width)], &info,
      DIB_RGB_COLORS);
}

void WindowsPicture::drawBars(HDC dc, int width, int height) const {
  const auto black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const PicturePlace& p = place_;
  // The side bars span only the picture's rows, so no bars overlap. A 1440 × 1080 place at left
  // 240 in 1920 × 1080 gets bars at 0 to 240 and 1680 to 1920; the other two are empty.
  const RECT bars[] = {
      {0, 0, width, p.top},
      {0, p.top + p.height, width, height},
      {0, p.top, p.left, p.top + p.height},
      {p.left + p.width, p.top, width, p.top + p.height},
  };
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
  }
}

}  // namespace pluvaro
