/*
 * Compares the screen with a stored copy of colour numbers, updates the copy and reports the
 * changed rows as bands, which paintPlacedBand then draws from that copy. catchUp has to run
 * before painting, since the painter reads the size and rows it stored. The returned list is a
 * member that the next catchUp clears and refills, so a caller must finish with its bands first.
 */
#include "platform/shared/picture/shown_picture.hpp"

#include <algorithm>
#include <cstring>

namespace pluvaro {

const std::vector<PictureBand>& ShownPicture::catchUp(const Screen& screen, bool blinkLit) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  // The text mode takes the palette without a blink phase, so a change of blinkLit alone repaints
  // nothing there.
  const Palette& palette =
      state.mode == 0 ? screen.palette() : screen.paletteForBlinkPhase(blinkLit);
  // A new palette alters device pixels while the colour numbers stay equal, so comparing rows
  // would miss it.
  const bool whole = !known_ || size != size_ || palette != *palette_;
  const auto width = static_cast<std::size_t>(std::max(size.width, 0));
  const auto height = static_cast<std::size_t>(std::max(size.height, 0));
  const std::uint8_t* source = state.frame.data();
  std::size_t sourcePitch = static_cast<std::size_t>(std::max<int>(state.pixelWidth, 0));
  if (state.mode == 0) {
    text_.resize(width * height);
    rasteriseTextGrid(state, text_, size.width);
    source = text_.data();
    sourcePitch = width;
  }
  // After a change of size the old contents no longer line up with the rows, but `whole` is then
  // true and they are overwritten without being compared.
  indices_.resize(width * height);
  changed_.clear();
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* now = source + y * sourcePitch;
    std::uint8_t* shown = &indices_[y * width];
    std::size_t first = 0, end = width;
    if (!whole) {
      // Equal rows must leave here: the two loops below have no bounds of their own and rely on
      // finding a difference.
      if (std::memcmp(now, shown, width) == 0) continue;
      while (now[first] == shown[first]) ++first;  // the rows differ: both ends stop in them
      while (now[end - 1] == shown[end - 1]) --end;
    }
    // Only the differing stretch is copied. If columns 10 and 20 differ, first is 10 and end is
    // 21.
    std::memcpy(shown + first, now + first, end - first);
    const int row = static_cast<int>(y);
    // A row directly below the last band extends it, and the columns widen to cover both. Row 5
    // with columns [10, 21) and row 6 with [4, 12) become rows [5, 7), columns [4, 21).
    if (!changed_.empty() && changed_.back().endRow == row) {
      PictureBand& band = changed_.back();
      band.endRow = row + 1;
      band.firstColumn = std::min(band.firstColumn, static_cast<int>(first));
      band.endColumn = std::max(band.endColumn, static_cast<int>(end));
    } else {
      changed_.push_back({row, row + 1, static_cast<int>(first), static_cast<int>(end)});
    }
  }
  size_ = size;
  // Only the address is kept, so the palette object must outlive its use by palette() and by the
  // next comparison.
  palette_ = &palette;
  known_ = true;
  return changed_;
}

template <typename Pixel>
void paintPlacedBand(const ShownPicture& shown, PictureBand band,
                     const std::array<Pixel, 256>& colours, std::span<Pixel> pixels, int pitch,
                     PicturePlace place) {
  const PictureSize size = shown.size();
  // Passing these tests also means that the picture has at least one row and one column, so the
  // divisions below never divide by zero.
  if (band.firstRow < 0 || band.endRow <= band.firstRow || band.endRow > size.height ||
      band.firstColumn < 0 || band.endColumn <= band.firstColumn || band.endColumn > size.width ||
      place.width < 1 || place.height < 1 || place.left < 0 || place.top < 0 ||
      place.left + place.width > pitch) {
    return;
  }
  const PicturePlace area = placedBand(size, place, band);
  // Measured to the bottom of the band, with its last device row counted at the full pitch.
  if (static_cast<std::size_t>(area.top + area.height) * static_cast<std::size_t>(pitch) >
      pixels.size()) {
    return;
  }
  // Enlarged by a whole factor each picture pixel covers `factor` device pixels (placedEdge gives
  // x * factor), painted without a division per pixel.
  const int factor = place.width % size.width == 0 ? place.width / size.width : 0;
  for (int y = band.firstRow; y < band.endRow; ++y) {
    const int top = place.top + placedEdge(y, size.height, place.height);
    const int end = place.top + placedEdge(y + 1, size.height, place.height);
    if (top == end) continue;  // a row left out of a reduced picture
    const std::uint8_t* source = shown.row(y);
    // Points at the left edge of the place, not of the band, so that offsets below can be computed
    // from the picture column x.
    Pixel* target = &pixels[static_cast<std::size_t>(top) * static_cast<std::size_t>(pitch) +
                            static_cast<std::size_t>(place.left)];
    if (factor == 1) {
      for (int x = band.firstColumn; x < band.endColumn; ++x) target[x] = colours[source[x]];
    } else if (factor > 1) {
      for (int x = band.firstColumn; x < band.endColumn; ++x) {
        std::fill_n(target + static_cast<std::ptrdiff_t>(x) * factor, factor, colours[source[x]]);
      }
    } else {
      // placedEdge(x + 1) from placedEdge(x) = ceil(x * placed / count), stepping x * placed by
      // whole counts and a remainder, where a division per pixel would cost many times the
      // pixel's own painting.
      const long count = size.width, step = place.width / size.width,
                 remainderStep = place.width % size.width;
      // The start of the band is divided once; after that edge and remainder are carried along.
      // With 4 columns on 6 device pixels, step is 1 and remainderStep 2, so the edges come out as
      // 0, 2, 3, 5, 6 and the columns are 2, 1, 2 and 1 wide. In a reduced picture some ranges are
      // empty and fill writes nothing.
      long edge = static_cast<long>(band.firstColumn) * place.width / count;
      long remainder = static_cast<long>(band.firstColumn) * place.width % count;
      for (int x = band.firstColumn; x < band.endColumn; ++x) {
        const long first = edge + (remainder > 0 ? 1 : 0);
        edge += step;
        remainder += remainderStep;
        if (remainder >= count) {
          ++edge;
          remainder -= count;
        }
        std::fill(target + first, target + edge + (remainder > 0 ? 1 : 0), colours[source[x]]);
      }
    }
    // The device rows of one picture row are identical, so the first is painted and the others are
    // copied from it. The copy spans just the band's columns and leaves pixels beside it
    // untouched.
    Pixel* const first = target + (area.left - place.left);
    for (int row = top + 1; row < end; ++row) {
      std::memcpy(first + static_cast<std::size_t>(row - top) * static_cast<std::size_t>(pitch),
                  first, static_cast<std::size_t>(area.width) * sizeof(Pixel));
    }
  }
}

// The template's body is in this source file, so other sources can link only against the pixel
// types instantiated here.
template void paintPlacedBand(const ShownPicture&, PictureBand,
                              const std::array<std::uint32_t, 256>&, std::span<std::uint32_t>, int,
                              PicturePlace);
template void paintPlacedBand(const ShownPicture&, PictureBand,
                              const std::array<std::uint8_t, 256>&, std::span<std::uint8_t>, int,
                              PicturePlace);

}  // namespace pluvaro
