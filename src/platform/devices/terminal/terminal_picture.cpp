#include "platform/devices/terminal/terminal_picture.hpp"

#include <algorithm>
#include <array>
#include <tuple>

#include "platform/devices/terminal/sixel_encoder.hpp"
#include "platform/shared/picture/picture_layout.hpp"

namespace pluvaro {
namespace {

// A sixel picture is drawn in bands of six pixel rows, so its last band may reach up to five rows
// below its height; the picture keeps that far from the terminal's last row, and off the last row
// itself, so that the terminal never scrolls.
constexpr int bandSlack = 5;

// The first and the last entry of the ascending `map` with a value in [low, high], or an empty
// range (first > last).
std::pair<int, int> entriesWithin(const std::vector<int>& map, int low, int high) {
  const auto first = std::lower_bound(map.begin(), map.end(), low);
  const auto end = std::upper_bound(map.begin(), map.end(), high);
  return {static_cast<int>(first - map.begin()), static_cast<int>(end - map.begin()) - 1};
}

// `first` and `last` widened to the whole cells of `cell` pixels they touch, within [0, limit).
std::pair<int, int> wholeCells(int first, int last, int cell, int limit) {
  return {first / cell * cell, std::min(limit, (last / cell + 1) * cell) - 1};
}

}  // namespace

PictureSize sixelPictureSize(int sourceWidth, int sourceHeight, std::int64_t areaWidth,
                             std::int64_t areaHeight) {
  if (sourceWidth <= 0 || sourceHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
  const int width = static_cast<int>(std::min<std::int64_t>(areaWidth, largestSixelWidth));
  const int height = static_cast<int>(std::min<std::int64_t>(areaHeight, largestSixelHeight));
  const int baseHeight = sourceWidth * 3 / 4;
  const int factor = std::min(width / sourceWidth, height / baseHeight);
  if (factor >= 1) return {sourceWidth * factor, baseHeight * factor};
  const PictureLayout fitted = layoutPicture(sourceWidth, sourceHeight, width, height);
  return {fitted.width, fitted.height};
}

TerminalPicture::TerminalPicture(const SixelTerminal& terminal) : terminal_(terminal) {}

void TerminalPicture::resize(int columns, int rows) {
  terminal_.columns = columns;
  terminal_.rows = rows;
  forget();
}

void TerminalPicture::layOut(const ScreenState& state) {
  // In a wide type: a terminal of many cells of many pixels overflows an int.
  std::int64_t areaWidth = std::int64_t{terminal_.columns} * terminal_.cellWidth;
  std::int64_t areaHeight = std::int64_t{terminal_.rows - 1} * terminal_.cellHeight - bandSlack;
  if (terminal_.maxGraphicWidth > 0) {
    areaWidth = std::min<std::int64_t>(areaWidth, terminal_.maxGraphicWidth);
  }
  if (terminal_.maxGraphicHeight > 0) {
    areaHeight = std::min<std::int64_t>(areaHeight, terminal_.maxGraphicHeight);
  }
  picture_ = sixelPictureSize(state.pixelWidth, state.pixelHeight, areaWidth, areaHeight);
  // Each frame pixel on the picture's pixels from its placedEdge to the next one's.
  const auto map = [](std::vector<int>& source, int count, int placed) {
    source.resize(static_cast<std::size_t>(placed));
    for (int i = 0; i < count; ++i) {
      std::fill(source.begin() + placedEdge(i, count, placed),
                source.begin() + placedEdge(i + 1, count, placed), i);
    }
  };
  map(sourceColumn_, state.pixelWidth, picture_.width);
  map(sourceRow_, state.pixelHeight, picture_.height);
}

void TerminalPicture::update(const ScreenState& state, const Palette& palette, std::string& out) {
  const auto pixelCount = static_cast<std::size_t>(state.pixelWidth * state.pixelHeight);
  if (state.mode == 0 || pixelCount == 0) return;
  int left = 0, top = 0, right = state.pixelWidth - 1, bottom = state.pixelHeight - 1;
  if (state.mode != shownMode_) {
    // Another mode may have left a larger picture.
    if (shownMode_ != 0) out += "\x1b[H\x1b[2J";
    layOut(state);
  } else {
    // The bounding box of the pixels whose colour on the terminal has changed.
    left = state.pixelWidth;
    top = state.pixelHeight;
    right = -1;
    bottom = -1;
    for (int y = 0; y < state.pixelHeight; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * state.pixelWidth;
      for (int x = 0; x < state.pixelWidth; ++x) {
        const std::size_t at = row + static_cast<std::size_t>(x);
        if (palette[state.frame[at]] == shownPalette_[shownFrame_[at]]) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = y;
      }
    }
    if (right < 0) return;
  }
  shownMode_ = state.mode;
  shownFrame_.assign(state.frame.begin(),
                     state.frame.begin() + static_cast<std::ptrdiff_t>(pixelCount));
  shownPalette_ = palette;
  appendPart(state, palette, left, top, right, bottom, out);
}

void TerminalPicture::appendPart(const ScreenState& state, const Palette& palette, int left,
                                 int top, int right, int bottom, std::string& out) const {
  auto [pictureLeft, pictureRight] = entriesWithin(sourceColumn_, left, right);
  auto [pictureTop, pictureBottom] = entriesWithin(sourceRow_, top, bottom);
  // A smaller picture than the frame may leave a change out altogether.
  if (pictureLeft > pictureRight || pictureTop > pictureBottom) return;
  std::tie(pictureLeft, pictureRight) =
      wholeCells(pictureLeft, pictureRight, terminal_.cellWidth, picture_.width);
  std::tie(pictureTop, pictureBottom) =
      wholeCells(pictureTop, pictureBottom, terminal_.cellHeight, picture_.height);

  // The part's pixels, with a palette of only the colours it uses.
  const int width = pictureRight - pictureLeft + 1, height = pictureBottom - pictureTop + 1;
  std::vector<std::uint8_t> indices;
  indices.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::array<int, 256> partColour;
  partColour.fill(-1);
  std::vector<Rgb> partPalette;
  for (int y = pictureTop; y <= pictureBottom; ++y) {
    const int sourceRow = sourceRow_[static_cast<std::size_t>(y)];
    for (int x = pictureLeft; x <= pictureRight; ++x) {
      const std::uint8_t colour =
          state.pixel(sourceColumn_[static_cast<std::size_t>(x)], sourceRow);
      int& part = partColour[colour];
      if (part < 0) {
        part = static_cast<int>(partPalette.size());
        partPalette.push_back(palette[colour]);
      }
      indices.push_back(static_cast<std::uint8_t>(part));
    }
  }
  std::string picture = "\x1b[" + std::to_string(pictureTop / terminal_.cellHeight + 1) + ";" +
                        std::to_string(pictureLeft / terminal_.cellWidth + 1) + "H";
  if (appendSixelPicture(indices, width, height, partPalette, terminal_.colourRegisters, picture)) {
    out += picture;
  }
}

}  // namespace pluvaro
