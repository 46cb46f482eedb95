#include "platform/shared/png/picture_scale.hpp"

#include <cstdint>
#include <numeric>

namespace pluvaro {
namespace {

// `length` enlarged by `factor` and, for square pixels, by `longer` / `shorter` when the pixel
// is longer than it is short along this axis (rounded to the nearest whole pixel).
int scaledLength(int length, int factor, int longer, int shorter, bool squarePixels) {
  std::int64_t scaled = static_cast<std::int64_t>(length) * factor;
  if (squarePixels && longer > shorter && shorter > 0)
    scaled = (scaled * longer + shorter / 2) / shorter;
  return static_cast<int>(scaled);
}

}  // namespace

PalettePicture scaledPicture(const PalettePicture& picture, int factor, bool squarePixels) {
  if ((factor == 1 && !squarePixels) || picture.width <= 0 || picture.height <= 0) return picture;
  const PixelAspect aspect = picture.aspect;
  PalettePicture scaled;
  scaled.width = scaledLength(picture.width, factor, aspect.width, aspect.height, squarePixels);
  scaled.height = scaledLength(picture.height, factor, aspect.height, aspect.width, squarePixels);
  scaled.palette = picture.palette;
  scaled.paletteSize = picture.paletteSize;
  // The picture's shape is kept: a pixel is as much narrower (or lower) as the rows (or columns)
  // became more numerous than the columns (or rows).
  const std::int64_t across =
      static_cast<std::int64_t>(aspect.width) * picture.width * scaled.height;
  const std::int64_t down =
      static_cast<std::int64_t>(aspect.height) * picture.height * scaled.width;
  const std::int64_t common = std::gcd(across, down);
  if (common != 0)
    scaled.aspect = {static_cast<int>(across / common), static_cast<int>(down / common)};
  scaled.indices.resize(static_cast<std::size_t>(scaled.width) * scaled.height);
  for (int y = 0; y < scaled.height; ++y) {
    const int fromY =
        static_cast<int>(static_cast<std::int64_t>(y) * picture.height / scaled.height);
    std::uint8_t* row = scaled.indices.data() + static_cast<std::size_t>(y) * scaled.width;
    for (int x = 0; x < scaled.width; ++x) {
      const int fromX =
          static_cast<int>(static_cast<std::int64_t>(x) * picture.width / scaled.width);
      row[x] = picture.pixel(fromX, fromY);
    }
  }
  return scaled;
}

}  // namespace pluvaro
