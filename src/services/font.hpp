#pragma once
// The display's bitmap fonts: the glyphs of code page 437 from the PC ROM fonts, 8 pixels wide
// and 8 (CGA), 14 (EGA) or 16 (VGA) pixels high. The tables are generated at build time from
// the fonts-pc TrueType conversions (tools/font_generator.cpp): "The Ultimate Oldschool PC Font
// Pack", (c) 2015-2016 VileR, licensed CC BY-SA 4.0.
#include <array>
#include <cstdint>
#include <span>

namespace pluvaro {

inline constexpr std::size_t glyphCount = 256;

// Glyph `code` occupies rows code * height to code * height + height - 1; each row is one byte
// with bit 7 the leftmost pixel.
extern const std::array<std::uint8_t, glyphCount * 8> glyphs8x8;
extern const std::array<std::uint8_t, glyphCount * 14> glyphs8x14;
extern const std::array<std::uint8_t, glyphCount * 16> glyphs8x16;

// The pixel rows of the glyph for `code` in cells `cellHeight` pixels high (8, 14 or 16; any
// other height gets the 16-row glyphs).
inline std::span<const std::uint8_t> glyphRows(int cellHeight, std::uint8_t code) {
  const std::size_t start = code;
  switch (cellHeight) {
    case 8:
      return std::span(glyphs8x8).subspan(start * 8, 8);
    case 14:
      return std::span(glyphs8x14).subspan(start * 14, 14);
    default:
      return std::span(glyphs8x16).subspan(start * 16, 16);
  }
}

}  // namespace pluvaro
