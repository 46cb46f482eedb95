#pragma once
// For a display that repaints only what changed: the screen's picture in colour numbers as it
// was last shown, with the palette it was shown in, the rows in which the screen now differs
// from it, and the painting of such rows at their place on the device into 32-bit pixels.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/shared/picture/picture_layout.hpp"
#include "platform/shared/picture/screen_raster.hpp"
#include "services/palette.hpp"
#include "services/screen.hpp"

namespace pluvaro {

struct RowSpan {
  int first = 0, count = 0;
  friend constexpr bool operator==(const RowSpan&, const RowSpan&) = default;
};

class ShownPicture {
 public:
  // Takes the screen's picture as it stands (in the text mode the grid drawn with the font; in
  // mode 10 the blinking colour lit or off as `blinkLit` says) and returns the spans of rows,
  // top to bottom, in which it differs from the picture taken before: every row when the size
  // or the palette changed, or after forget().
  const std::vector<RowSpan>& take(const Screen& screen, bool blinkLit);
  // The next take() reports every row.
  void forget() { known_ = false; }

  PictureSize size() const { return size_; }
  const Palette& palette() const { return *palette_; }
  // The colour numbers of row y, size().width of them.
  const std::uint8_t* row(int y) const {
    return &indices_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.width)];
  }

 private:
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> text_;  // the text mode's picture, drawn afresh for each take
  PictureSize size_;
  const Palette* palette_ = &defaultPalette(0);
  bool known_ = false;
  std::vector<RowSpan> changed_;
};

// Paints `rows` of the shown picture into `pixels` (rows `pitch` apart) at `place`, each picture
// pixel on the device pixels placedEdge gives it, in colours[its colour number]. Paints nothing
// when the rows at their place would not lie wholly inside `pixels`.
void paintPlacedRows(const ShownPicture& shown, RowSpan rows,
                     const std::array<std::uint32_t, 256>& colours, std::span<std::uint32_t> pixels,
                     int pitch, PicturePlace place);

// The same for a picture enlarged by whole factors: each picture pixel a block of scaleX x
// scaleY pixels.
void paintEnlargedRows(const ShownPicture& shown, RowSpan rows,
                       const std::array<std::uint32_t, 256>& colours,
                       std::span<std::uint32_t> pixels, int pitch, EnlargedPlace place);

}  // namespace pluvaro
