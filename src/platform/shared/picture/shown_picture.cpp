/*
 * Keeps a copy of the last picture's colour numbers and finds the rows that changed, so that a
 * display can repaint those alone. Spans come from take and go to paintEnlargedRows, which reads
 * the kept copy and not the screen. Each take compares with the one before it, so a span left
 * unpainted is not reported again until its rows change or a whole picture is due.
 */
#include "platform/shared/picture/shown_picture.hpp"

#include <algorithm>
#include <cstring>

namespace pluvaro {

const std::vector<RowSpan>& ShownPicture::take(const Screen& screen, bool blinkLit) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  const Palette& palette =
      state.mode == 0 ? screen.palette() : screen.paletteForBlinkPhase(blinkLit);
  // Palettes are compared by content, not by address. A new size must refresh every row, because
  // the old rows lie at other offsets in indices_.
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
  indices_.resize(width * height);
  changed_.clear();
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* now = source + y * sourcePitch;
    std::uint8_t* shown = &indices_[y * width];
    if (!whole && std::memcmp(now, shown, width) == 0) continue;
    std::memcpy(shown, now, width);
    const int row = static_cast<int>(y);
    // A row right after the last span extends it: changed rows 3, 4, 5 and 9 give {3, 3} and {9,
    // 1}.
    if (!changed_.empty() && changed_.back().first + changed_.back().count == row) {
      ++changed_.back().count;
    } else {
      changed_.push_back({row, 1});
    }
  }
  size_ = size;
  // Only the address is kept, so the palette object must still exist when palette() is used and at
  // the next take.
  palette_ = &palette;
  known_ = true;
  return changed_;
}

void paintEnlargedRows(const ShownPicture& shown, RowSpan rows,
                       const std::array<std::uint32_t, 256>& colours,
                       std::span<std::uint32_t> pixels, int pitch, EnlargedPlace place) {
  const PictureSize size = shown.size();
  const int width = size.width * place.scaleX;
  const int top = place.top + rows.first * place.scaleY;
  const int bottom = top + rows.count * place.scaleY;  // one past the last row
  // The whole block is checked before a pixel is written. Unlike in paintPicture, the last row
  // must have its full pitch in the buffer.
  if (rows.first < 0 || rows.count <= 0 || rows.first + rows.count > size.height ||
      place.scaleX < 1 || place.scaleY < 1 || place.left < 0 || top < 0 ||
      place.left + width > pitch ||
      static_cast<std::size_t>(bottom) * static_cast<std::size_t>(pitch) > pixels.size()) {
    return;
  }
  for (int y = rows.first; y < rows.first + rows.count; ++y) {
    const std::uint8_t* source = shown.row(y);
    const std::size_t firstRow =
        static_cast<std::size_t>(place.top + y * place.scaleY) * static_cast<std::size_t>(pitch) +
        static_cast<std::size_t>(place.left);
    std::uint32_t* target = &pixels[firstRow];
    if (place.scaleX == 1) {
      for (int x = 0; x < size.width; ++x) target[x] = colours[source[x]];
    } else {
      for (int x = 0; x < size.width; ++x) {
        std::fill_n(target + static_cast<std::ptrdiff_t>(x) * place.scaleX, place.scaleX,
                    colours[source[x]]);
      }
    }
    // The first enlarged row serves as the pattern for the rest of its block. Just the picture's
    // width is copied, so pixels beside it stay untouched.
    for (int copy = 1; copy < place.scaleY; ++copy) {
      std::memcpy(target + static_cast<std::size_t>(copy) * static_cast<std::size_t>(pitch), target,
                  static_cast<std::size_t>(width) * sizeof(std::uint32_t));
    }
  }
}

}  // namespace pluvaro
