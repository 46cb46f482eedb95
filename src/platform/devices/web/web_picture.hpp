#pragma once
// The screen's picture in the page's canvas, laid out as in the window without a graphics
// processor: 4:3, enlarged by whole factors with sharp pixels, centred between black bars. Only
// the rows that changed are handed to the page, and nothing at all while nothing changed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/shared/picture/picture_layout.hpp"
#include "platform/shared/picture/shown_picture.hpp"
#include "services/screen.hpp"

namespace pluvaro {

class WebPicture {
 public:
  // Draws what changed of the screen, as it stands at `emulatedMillis`, into the canvas at its
  // present size.
  void present(const Screen& screen, bool blinkLit, double emulatedMillis);
  // Whether the canvas's size on the display differs from the one last drawn at.
  bool resized() const;
  // Offers the screen, as it stands, as a PNG download `name` at the mode's own size.
  void downloadPicture(const Screen& screen, bool blinkLit, const std::string& name);

 private:
  ShownPicture shown_;
  // The shown picture as RGBA, which the page views. Made anew when the picture's size changes,
  // uncleared: a new size has every row painted before it is shown.
  std::unique_ptr<std::uint32_t[]> pixels_;
  std::size_t pixelCount_ = 0;
  PictureSize drawable_;  // the canvas's size at the last frame; 0 x 0 before
  EnlargedPlace place_;
};

}  // namespace pluvaro
