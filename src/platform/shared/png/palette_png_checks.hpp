#pragma once
// What every palette PNG writer refuses before it writes a byte, in one place for the libpng
// writer (POSIX builds) and the zlib one (Windows, where Debian has no libpng).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "services/palette.hpp"

namespace pluvaro {

// Pictures wider or higher than this are neither written nor read.
inline constexpr int maxPngSide = 4096;

// Why a picture of that size, pixels and palette cannot be written; nothing when it can.
std::optional<std::string> palettePngRefusal(int width, int height,
                                             std::span<const std::uint8_t> indices,
                                             std::span<const Rgb> palette);

}  // namespace pluvaro
