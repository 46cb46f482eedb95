/*
 * Paints the whole screen into a pixel buffer, turns the pixels to the canvas's byte order and
 * hands them to the page, either for display or as a download. Both ways go through paint() and
 * share pixels_, so each call overwrites what the one before left there. The canvas size used for
 * a frame is kept, and resized() compares the present size with it.
 */
#include "platform/devices/web/canvas_view.hpp"

#include "platform/devices/web/web_page.hpp"
#include "platform/shared/picture/picture_layout.hpp"

namespace pluvaro {
namespace {

PictureSize canvasSize() {
  PictureSize size;
  pluvaro_canvas_size(&size.width, &size.height);
  return size;
}

// 0xAARRGGBB, which lies in memory as B, G, R, A, to the canvas's R, G, B, A.
constexpr std::uint32_t canvasOrder(std::uint32_t argb) {
  // Alpha and green stay while red and blue change places: 0xFF112233 becomes 0xFF332211, bytes 11
  // 22 33 FF in memory.
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

}  // namespace

PictureSize CanvasView::paint(const Screen& screen, bool blinkLit) {
  const PictureSize size = pictureSize(screen.state());
  pixels_.resize(static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height));
  paintPicture(screen, blinkLit, pixels_, size.width);
  for (std::uint32_t& pixel : pixels_) pixel = canvasOrder(pixel);
  return size;
}

void CanvasView::present(const Screen& screen, bool blinkLit, double emulatedMillis) {
  const PictureSize size = paint(screen, blinkLit);
  // Read once, so that the layout and the page work with the same size.
  drawable_ = canvasSize();
  const PictureLayout layout =
      layoutPicture(size.width, size.height, drawable_.width, drawable_.height);
  pluvaro_canvas_present(reinterpret_cast<const std::uint8_t*>(pixels_.data()), size.width,
                         size.height, drawable_.width, drawable_.height, layout.prescaleX,
                         layout.prescaleY, layout.x, layout.y, layout.width, layout.height,
                         emulatedMillis);
}

bool CanvasView::resized() const {
  return canvasSize() != drawable_;
}

void CanvasView::downloadPicture(const Screen& screen, bool blinkLit, const std::string& name) {
  const PictureSize size = paint(screen, blinkLit);
  pluvaro_download_picture(reinterpret_cast<const std::uint8_t*>(pixels_.data()), size.width,
                           size.height, name.c_str());
}

}  // namespace pluvaro
