// Makes the desktop icon from one of pluvaro-sim's screenshots: the square of SIDE pixels that
// holds the most dots, enlarged SCALE times by repeating pixels, so that the dots stay crisp.
// Usage: pluvaro_icon_tool SCREENSHOT.png ICON.png SIDE SCALE
#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/shared/png/palette_png.hpp"

namespace {

bool parsePositive(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0 && value <= 1024;
}

struct Square {
  int left = 0, top = 0;
};

// The square of `side` pixels that holds the most lit (non-zero) pixels, the first in reading
// order among equals: the busiest part of a sparse picture, wherever its fields wandered.
Square busiestSquare(const pluvaro::PalettePicture& shot, int side) {
  Square best;
  int bestLit = -1;
  for (int top = 0; top + side <= shot.height; ++top) {
    for (int left = 0; left + side <= shot.width; ++left) {
      int lit = 0;
      for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) lit += shot.pixel(x, y) != 0 ? 1 : 0;
      }
      if (lit > bestLit) {
        bestLit = lit;
        best = {left, top};
      }
    }
  }
  return best;
}

pluvaro::PalettePicture enlargedSquare(const pluvaro::PalettePicture& shot, Square square, int side,
                                       int scale) {
  pluvaro::PalettePicture icon;
  icon.width = side * scale;
  icon.height = side * scale;
  icon.palette = shot.palette;
  icon.paletteSize = shot.paletteSize;
  icon.indices.resize(static_cast<std::size_t>(icon.width) * static_cast<std::size_t>(icon.height));
  for (int y = 0; y < icon.height; ++y) {
    for (int x = 0; x < icon.width; ++x) {
      icon.indices[static_cast<std::size_t>(y * icon.width + x)] =
          shot.pixel(square.left + x / scale, square.top + y / scale);
    }
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  int side = 0, scale = 0;
  if (argc != 5 || !parsePositive(argv[3], side) || !parsePositive(argv[4], scale)) {
    std::fprintf(stderr, "usage: pluvaro_icon_tool SCREENSHOT.png ICON.png SIDE SCALE\n");
    return 2;
  }
  const pluvaro::Result<pluvaro::PalettePicture> shot = pluvaro::readPalettePng(argv[1]);
  if (!shot) {
    std::fprintf(stderr, "pluvaro_icon_tool: %s\n", shot.error().c_str());
    return 1;
  }
  if (side > shot->width || side > shot->height) {
    std::fprintf(stderr, "pluvaro_icon_tool: %s is smaller than %d x %d pixels\n", argv[1], side,
                 side);
    return 1;
  }
  const pluvaro::Result<void> written = pluvaro::writePalettePng(
      argv[2], enlargedSquare(*shot, busiestSquare(*shot, side), side, scale));
  if (!written.ok()) {
    std::fprintf(stderr, "pluvaro_icon_tool: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}
