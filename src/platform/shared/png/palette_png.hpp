#pragma once
// Palette pictures as PNG files (8-bit indices, colour type 3): the screen snapshots of the
// simulated PC and the pictures the tests compare.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/shared/picture/picture_layout.hpp"
#include "services/palette.hpp"
#include "services/result.hpp"

namespace pluvaro {

struct PalettePicture {
  int width = 0, height = 0;
  // The shape of a pixel as a viewer that honours PNG's pHYs shows it (square: no pHYs).
  PixelAspect aspect;
  std::vector<std::uint8_t> indices;  // row-major, width per row
  Palette palette{};                  // the first paletteSize entries are the picture's
  int paletteSize = 0;

  std::uint8_t pixel(int x, int y) const {
    return indices[static_cast<std::size_t>(y) * width + x];
  }
};

// Writes `indices` (width * height of them, each below palette.size()) with `palette` (1 to 256
// colours), whole or not at all (see WholeFile): until the picture is complete, and when it
// fails, a file of that name stays as it was.
Result<void> writePalettePng(const std::filesystem::path& path, int width, int height,
                             std::span<const std::uint8_t> indices, std::span<const Rgb> palette,
                             PixelAspect aspect = {});
Result<void> writePalettePng(const std::filesystem::path& path, const PalettePicture& picture);

// Reads a palette PNG of any bit depth (indices come back one byte per pixel). Other colour
// types and pictures over 4096 pixels wide or high are refused. Not in the Windows build, which
// only writes pictures.
Result<PalettePicture> readPalettePng(const std::filesystem::path& path);

}  // namespace pluvaro
