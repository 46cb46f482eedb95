/*
 * Decides whether a picture can be written and passes a PalettePicture on to the writer that takes
 * its parts. The sides are checked first, which bounds the product that the pixel count is
 * compared with.
 */
#include "platform/shared/png/palette_png_checks.hpp"

#include <algorithm>

#include "platform/shared/png/palette_png.hpp"

namespace pluvaro {

std::optional<std::string> palettePngRefusal(int width, int height,
                                             std::span<const std::uint8_t> indices,
                                             std::span<const Rgb> palette) {
  if (width <= 0 || height <= 0 || width > maxPngSide || height > maxPngSide) {
    return "picture size out of range";
  }
  if (indices.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    return "pixel count does not match the picture size";
  }
  if (palette.empty() || palette.size() > 256) return "palette of 1 to 256";
  // An index equal to the palette's size is already too high: 16 colours allow 0 to 15.
  for (const std::uint8_t index : indices) {
    if (index >= palette.size()) return "colour number beyond the palette";
  }
  return std::nullopt;
}

Result<void> writePalettePng(const std::filesystem::path& path, const PalettePicture& picture) {
  // The clamp keeps the span inside the palette. A size of -1 becomes 0, and palettePngRefusal
  // then refuses the empty palette.
  const auto count = static_cast<std::size_t>(std::clamp(picture.paletteSize, 0, 256));
  return writePalettePng(path, picture.width, picture.height, picture.indices,
                         std::span<const Rgb>(picture.palette.data(), count), picture.aspect);
}

}  // namespace pluvaro
