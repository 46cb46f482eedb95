#include "platform/shared/picture/shown_picture.hpp"

#include <algorithm>
#include <cstring>

namespace pluvaro {

const std::vector<RowSpan>& ShownPicture::take(const Screen& screen, bool blinkLit) {
  const ScreenState& state = screen.state();
  const PictureSize size = pictureSize(state);
  const Palette& palette =
      state.mode == 0 ? screen.palette() : screen.paletteForBlinkPhase(blinkLit);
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
    if (!changed_.empty() && changed_.back().first + changed_.back().count == row) {
      ++changed_.back().count;
    } else {
      changed_.push_back({row, 1});
    }
  }
  size_ = size;
  palette_ = &palette;
  known_ = true;
  return changed_;
}

void paintPlacedRows(const ShownPicture& shown, RowSpan rows,
                     const std::array<std::uint32_t, 256>& colours, std::span<std::uint32_t> pixels,
                     int pitch, PicturePlace place) {
  const PictureSize size = shown.size();
  if (size.width < 1 || rows.first < 0 || rows.count <= 0 ||
      rows.first + rows.count > size.height || place.width < 1 || place.height < 1 ||
      place.left < 0 || place.top < 0 || place.left + place.width > pitch) {
    return;
  }
  const int bottom =  // one past the last device row of the rows
      place.top + placedEdge(rows.first + rows.count, size.height, place.height);
  if (static_cast<std::size_t>(bottom) * static_cast<std::size_t>(pitch) > pixels.size()) return;
  // Enlarged by a whole factor each picture pixel covers `factor` device pixels (placedEdge gives
  // x * factor), painted without a division per pixel.
  const int factor = place.width % size.width == 0 ? place.width / size.width : 0;
  for (int y = rows.first; y < rows.first + rows.count; ++y) {
    const int top = place.top + placedEdge(y, size.height, place.height);
    const int end = place.top + placedEdge(y + 1, size.height, place.height);
    if (top == end) continue;  // a row left out of a reduced picture
    const std::uint8_t* source = shown.row(y);
    std::uint32_t* target =
        &pixels[static_cast<std::size_t>(top) * static_cast<std::size_t>(pitch) +
                static_cast<std::size_t>(place.left)];
    if (factor == 1) {
      for (int x = 0; x < size.width; ++x) target[x] = colours[source[x]];
    } else if (factor > 1) {
      for (int x = 0; x < size.width; ++x) {
        std::fill_n(target + static_cast<std::ptrdiff_t>(x) * factor, factor, colours[source[x]]);
      }
    } else {
      for (int x = 0; x < size.width; ++x) {
        std::fill(target + placedEdge(x, size.width, place.width),
                  target + placedEdge(x + 1, size.width, place.width), colours[source[x]]);
      }
    }
    for (int row = top + 1; row < end; ++row) {
      std::memcpy(target + static_cast<std::size_t>(row - top) * static_cast<std::size_t>(pitch),
                  target, static_cast<std::size_t>(place.width) * sizeof(std::uint32_t));
    }
  }
}

void paintEnlargedRows(const ShownPicture& shown, RowSpan rows,
                       const std::array<std::uint32_t, 256>& colours,
                       std::span<std::uint32_t> pixels, int pitch, EnlargedPlace place) {
  if (place.scaleX < 1 || place.scaleY < 1) return;
  const PictureSize size = shown.size();
  paintPlacedRows(shown, rows, colours, pixels, pitch,
                  {place.left, place.top, size.width * place.scaleX, size.height * place.scaleY});
}

}  // namespace pluvaro
