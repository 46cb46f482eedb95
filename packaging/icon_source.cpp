// Turns the icon into pixels that the window host compiles in: a C++ fragment defining
// windowIconSide and windowIconArgb, the square icon's pixels as 32-bit ARGB (opaque), row by row.
// Usage: pluvaro_icon_source ICON.png PIXELS.inc
#include <cstdint>
#include <cstdio>
#include <fstream>

#include "platform/shared/png/palette_png.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pluvaro_icon_source ICON.png PIXELS.inc\n");
    return 2;
  }
  const pluvaro::Result<pluvaro::PalettePicture> icon = pluvaro::readPalettePng(argv[1]);
  if (!icon) {
    std::fprintf(stderr, "pluvaro_icon_source: %s\n", icon.error().c_str());
    return 1;
  }
  const pluvaro::PalettePicture& picture = *icon;
  if (picture.width != picture.height) {
    std::fprintf(stderr, "pluvaro_icon_source: %s is not square\n", argv[1]);
    return 1;
  }
  std::ofstream out(argv[2]);
  out << "// Made by pluvaro_icon_source from " << argv[1] << "; not to be edited.\n"
      << "constexpr int windowIconSide = " << picture.width << ";\n"
      << "constexpr std::uint32_t windowIconArgb[] = {\n";
  char number[16];
  for (std::size_t i = 0; i < picture.indices.size(); ++i) {
    const pluvaro::Rgb colour = picture.palette[picture.indices[i]];
    std::snprintf(number, sizeof number, "0xff%02x%02x%02x,", colour.red, colour.green,
                  colour.blue);
    out << number << ((i + 1) % 8 == 0 ? "\n" : " ");
  }
  out << "};\n";
  out.close();
  if (!out) {
    std::fprintf(stderr, "pluvaro_icon_source: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
