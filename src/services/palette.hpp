#pragma once
// The fixed palettes of the display modes: the 16 standard colours of the CGA/EGA/VGA, the four
// shades of the monochrome mode 10, black and white for mode 11, and the VGA BIOS's default
// 256-colour palette for mode 13. No mode ever changes its palette.
#include <array>
#include <cstdint>

namespace pluvaro {

struct Rgb {
  std::uint8_t red, green, blue;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};
using Palette = std::array<Rgb, 256>;

// The palette loaded by switching to `mode` (0 or 7 to 13). Entries past the mode's colour
// count are black. Mode 10's colour 2 blinks: this is its lit phase, bright.
const Palette& defaultPalette(int mode);
// Mode 10's palette in one phase of the blinking of colour 2: bright when lit, off otherwise.
const Palette& monochromePalette(bool blinkLit);
// How many colours the mode shows: 16, 4 (mode 10), 2 (mode 11) or 256 (mode 13).
int paletteSize(int mode);

}  // namespace pluvaro
