#include "services/palette.hpp"

namespace pluvaro {
namespace {

// The VGA's DAC holds 6-bit levels; (v << 2) | (v >> 4) spreads 0..63 over 0..255 exactly, so
// 21, 42 and 63 become 85, 170 and 255, the levels of the 16 colours.
constexpr Rgb fromDac(int red, int green, int blue) {
  auto scale = [](int v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); };
  return Rgb{scale(red), scale(green), scale(blue)};
}

constexpr std::array<Rgb, 16> standardColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

constexpr Palette sixteenColourPalette() {
  Palette palette{};
  for (std::size_t i = 0; i < standardColours.size(); ++i) palette[i] = standardColours[i];
  return palette;
}

// One ring of 24 hues from blue over magenta, red, yellow, green and cyan back towards blue,
// built from five levels lo < a < b < c < hi: one of red, green and blue rises or falls through
// the levels while the other two stay at lo or hi.
constexpr void fillHueRing(Palette& palette, std::size_t first, const std::array<int, 5>& levels) {
  const int lo = levels[0], a = levels[1], b = levels[2], c = levels[3], hi = levels[4];
  const int ring[24][3] = {
      {lo, lo, hi}, {a, lo, hi}, {b, lo, hi},  {c, lo, hi}, {hi, lo, hi}, {hi, lo, c},
      {hi, lo, b},  {hi, lo, a}, {hi, lo, lo}, {hi, a, lo}, {hi, b, lo},  {hi, c, lo},
      {hi, hi, lo}, {c, hi, lo}, {b, hi, lo},  {a, hi, lo}, {lo, hi, lo}, {lo, hi, a},
      {lo, hi, b},  {lo, hi, c}, {lo, hi, hi}, {lo, c, hi}, {lo, b, hi},  {lo, a, hi},
  };
  for (std::size_t i = 0; i < 24; ++i) {
    palette[first + i] = fromDac(ring[i][0], ring[i][1], ring[i][2]);
  }
}

// The VGA BIOS's default palette: the 16 colours, a grey ramp, nine hue rings (high, moderate
// and low intensity, each at high, moderate and low saturation) and eight blacks.
constexpr Palette vgaPalette() {
  Palette palette = sixteenColourPalette();
  constexpr std::array<int, 16> greys = {0,  5,  8,  11, 14, 17, 20, 24,
                                         28, 32, 36, 40, 45, 50, 56, 63};
  for (std::size_t i = 0; i < greys.size(); ++i) {
    palette[16 + i] = fromDac(greys[i], greys[i], greys[i]);
  }
  constexpr std::array<std::array<int, 5>, 9> rings = {{
      {0, 16, 31, 47, 63},
      {31, 39, 47, 55, 63},
      {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},
      {14, 17, 21, 24, 28},
      {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},
      {8, 10, 12, 14, 16},
      {11, 12, 13, 15, 16},
  }};
  for (std::size_t ring = 0; ring < rings.size(); ++ring) {
    fillHueRing(palette, 32 + 24 * ring, rings[ring]);
  }
  return palette;  // 248 to 255 stay black
}

constexpr Rgb off{0, 0, 0}, normal{170, 170, 170}, bright{255, 255, 255};

constexpr Palette monochrome(bool blinkLit) {
  Palette palette{};
  palette[0] = off;
  palette[1] = normal;
  palette[2] = blinkLit ? bright : off;
  palette[3] = bright;
  return palette;
}

constexpr Palette blackAndWhite() {
  Palette palette{};
  palette[1] = bright;
  return palette;
}

constexpr Palette sixteenColours = sixteenColourPalette();
constexpr Palette vgaColours = vgaPalette();
constexpr Palette monochromeLit = monochrome(true);
constexpr Palette monochromeDark = monochrome(false);
constexpr Palette blackWhite = blackAndWhite();

}  // namespace

const Palette& defaultPalette(int mode) {
  switch (mode) {
    case 10:
      return monochromeLit;
    case 11:
      return blackWhite;
    case 13:
      return vgaColours;
    default:
      return sixteenColours;
  }
}

const Palette& monochromePalette(bool blinkLit) {
  return blinkLit ? monochromeLit : monochromeDark;
}

int paletteSize(int mode) {
  switch (mode) {
    case 10:
      return 4;
    case 11:
      return 2;
    case 13:
      return 256;
    default:
      return 16;
  }
}

}  // namespace pluvaro
