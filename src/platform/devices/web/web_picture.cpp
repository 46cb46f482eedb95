/*
 * Keeps an RGBA copy of the shown picture and repaints only the bands that changed since the last
 * frame. present() compares the canvas's size and the picture's place with those of the last
 * frame; a difference makes it forget what was shown and draw everything. Otherwise the page gets
 * one rectangle around the changes, or no call when there are none. Downloads are painted
 * separately, from the screen itself.
 */
#include "platform/devices/web/web_picture.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/devices/web/web_page.hpp"
#include "platform/shared/picture/picture_painter.hpp"

namespace pluvaro {
namespace {

PictureSize canvasSize() {
  PictureSize size;
  pluvaro_canvas_size(&size.width, &size.height);
  return size;
}

// 0xAARRGGBB, which lies in memory as B, G, R, A, to the canvas's R, G, B, A.
constexpr std::uint32_t canvasOrder(std::uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

// The palette is put into the canvas's byte order before painting, so the bands need no second
// pass over their pixels as downloadPicture() does.
std::array<std::uint32_t, 256> canvasColours(const Palette& palette) {
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    colours[i] = canvasOrder(0xFF000000u | (std::uint32_t{palette[i].red} << 16) |
                             (std::uint32_t{palette[i].green} << 8) | palette[i].blue);
  }
  return colours;
}

}  // namespace

void WebPicture::present(const Screen& screen, bool blinkLit, double emulatedMillis) {
  const PictureSize drawable = canvasSize();
  const PictureSize size = pictureSize(screen.state());
  const EnlargedPlace place =
      placeWithWholeFactors(size.width, size.height, drawable.width, drawable.height);
  const bool whole = drawable != drawable_ || place != place_;
  // Must come before catchUp(), which works out the changes against what is remembered as shown.
  if (whole) shown_.forget();
  const std::vector<PictureBand>& changed = shown_.catchUp(screen, blinkLit);
  if (changed.empty() && !whole) return;
  if (const std::size_t count =
          static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height);
      count != pixelCount_) {
    pixels_.reset(new std::uint32_t[count]);
    pixelCount_ = count;
  }
  const std::array<std::uint32_t, 256> colours = canvasColours(shown_.palette());
  // The rectangle holding every changed band, in one copy: fewer calls into the canvas cost
  // less than the unchanged pixels between the bands.
  PictureBand changes{size.height, 0, size.width, 0};
  for (const PictureBand& band : changed) {
    paintPlacedBand(shown_, band, colours, {pixels_.get(), pixelCount_}, size.width,
                    PicturePlace{0, 0, size.width, size.height});
    changes = {std::min(changes.firstRow, band.firstRow), std::max(changes.endRow, band.endRow),
               std::min(changes.firstColumn, band.firstColumn),
               std::max(changes.endColumn, band.endColumn)};
  }
  // With no changed band the rectangle is still inside out and its differences are negative; the
  // max with 0 makes them an empty rectangle.
  pluvaro_canvas_present(
      reinterpret_cast<const std::uint8_t*>(pixels_.get()), size.width, size.height,
      changes.firstRow, std::max(changes.endRow - changes.firstRow, 0), changes.firstColumn,
      std::max(changes.endColumn - changes.firstColumn, 0), drawable.width, drawable.height,
      place.left, place.top, place.scaleX, place.scaleY, whole ? 1 : 0, emulatedMillis);
  // Kept only once the frame is drawn: an early return above happens only when both are unchanged.
  drawable_ = drawable;
  place_ = place;
}

bool WebPicture::resized() const {
  return canvasSize() != drawable_;
}

void WebPicture::downloadPicture(const Screen& screen, bool blinkLit, const std::string& name) {
  const PictureSize size = pictureSize(screen.state());
  // A buffer of its own leaves pixels_ matching what shown_ remembers, on which the next partial
  // repaint builds.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) *
                                    static_cast<std::size_t>(size.height));
  paintPicture(screen, blinkLit, pixels, size.width);
  for (std::uint32_t& pixel : pixels) pixel = canvasOrder(pixel);
  pluvaro_download_picture(reinterpret_cast<const std::uint8_t*>(pixels.data()), size.width,
                           size.height, name.c_str());
}

}  // namespace pluvaro
