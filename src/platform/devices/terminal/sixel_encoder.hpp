#pragma once
// Palette pictures as sixel graphics (one device control string each), encoded by libsixel.
#include <cstdint>
#include <span>
#include <string>

#include "services/palette.hpp"

namespace pluvaro {

// Appends to `out` the picture of `width` x `height` pixels, `indices` row-major, each an entry
// of `palette`. When the palette has more colours than the terminal's `colourRegisters` (0:
// no limit known), libsixel chooses that many colours for the picture. Returns false, leaving
// `out` as it was, when libsixel fails.
bool appendSixelPicture(std::span<const std::uint8_t> indices, int width, int height,
                        std::span<const Rgb> palette, int colourRegisters, std::string& out);

}  // namespace pluvaro
