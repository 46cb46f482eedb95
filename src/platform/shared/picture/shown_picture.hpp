#pragma once
// For a display that repaints only what changed: the screen's picture in colour numbers as it
// was last shown, with the palette it was shown in, the bands of rows in which the screen now
// differs from it with the columns that changed, and the painting of such bands at their place
// on the device. No display keeps a copy of its own: each paints and sends the bands it is handed
// at placedBand, the one mapping of picture pixels to device pixels.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/shared/picture/picture_layout.hpp"
#include "platform/shared/picture/screen_raster.hpp"
#include "services/palette.hpp"
#include "services/screen.hpp"

namespace pluvaro {

class ShownPicture {
 public:
  // Brings the shown picture up to the screen as it stands (in the text mode the grid drawn with
  // the font; in mode 10 the blinking colour lit or off as `blinkLit` says) and returns what
  // changed, top to bottom: each run of consecutive changed rows as one band, with the columns
  // from the first to the last that changed in any of its rows. One band of the whole picture
  // when its size or its palette changed, or after forget().
  const std::vector<PictureBand>& catchUp(const Screen& screen, bool blinkLit);
  // The next catchUp() reports the whole picture.
  void forget() { known_ = false; }

  PictureSize size() const { return size_; }
  const Palette& palette() const { return *palette_; }
  // The colour numbers of row y, size().width of them.
  const std::uint8_t* row(int y) const {
    return &indices_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width)];
  }

 private:
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> text_;  // the text mode's picture, drawn afresh for each catchUp
  PictureSize size_;
  const Palette* palette_ = &defaultPalette(0);
  bool known_ = false;
  std::vector<PictureBand> changed_;
};

// Paints `band` of the shown picture into `pixels` (rows `pitch` apart) at `place`, each picture
// pixel on the device pixels placedEdge gives it, in colours[its colour number]: exactly the
// pixels of placedBand(shown.size(), place, band). Paints nothing when the band is not within
// the picture or its place would not lie wholly inside `pixels`. For 32-bit pixels and for
// 8-bit ones (colour numbers, with the identity as `colours`).
template <typename Pixel>
void paintPlacedBand(const ShownPicture& shown, PictureBand band,
                     const std::array<Pixel, 256>& colours, std::span<Pixel> pixels, int pitch,
                     PicturePlace place);

}  // namespace pluvaro
