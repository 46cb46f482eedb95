#pragma once
// The screen's picture in the page's canvas, laid out as in the window: 4:3, as large as the
// canvas allows, enlarged by whole factors first so that pixels stay crisp.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/shared/picture/picture_painter.hpp"
#include "services/screen.hpp"

namespace pluvaro {

class CanvasView {
 public:
  // Draws the screen, as it stands at `emulatedMillis`, into the canvas at its present size.
  void present(const Screen& screen, bool blinkLit, double emulatedMillis);
  // Whether the canvas's size on the display differs from the one last drawn at.
  bool resized() const;
  // Offers the screen, as it stands, as a PNG download `name` at the mode's own size.
  void downloadPicture(const Screen& screen, bool blinkLit, const std::string& name);

 private:
  // Paints the screen into pixels_ as RGBA bytes; returns the picture's size.
  PictureSize paint(const Screen& screen, bool blinkLit);

  std::vector<std::uint32_t> pixels_;
  PictureSize drawable_;  // the canvas's size at the last frame; 0 x 0 before
};

}  // namespace pluvaro
