// Makes the Windows icon file of the programs from the icon's PNG files: an ICO with one image
// per size, each in the classic form every Windows reads alike (a 32-bit DIB, opaque, with its
// AND mask), not as an embedded PNG.
// Usage: pluvaro_ico_tool OUT.ico ICON.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shared/png/palette_png.hpp"

namespace {

void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
}

// The image as an icon's DIB: the header (of twice the height, for the colours and the mask),
// the rows bottom up in blue, green, red, alpha, then the AND mask, all clear: opaque.
std::string iconImage(const pluvaro::PalettePicture& picture) {
  const auto width = static_cast<std::uint32_t>(picture.width);
  const auto height = static_cast<std::uint32_t>(picture.height);
  const std::uint32_t maskRow = (width + 31) / 32 * 4;
  std::string image;
  putLittleEndian(image, 40, 4);
  putLittleEndian(image, width, 4);
  putLittleEndian(image, 2 * height, 4);
  putLittleEndian(image, 1, 2);   // planes
  putLittleEndian(image, 32, 2);  // bits per pixel
  putLittleEndian(image, 0, 4);   // BI_RGB
  putLittleEndian(image, width * height * 4 + maskRow * height, 4);
  for (int i = 0; i < 4; ++i) putLittleEndian(image, 0, 4);
  for (int y = picture.height - 1; y >= 0; --y) {
    for (int x = 0; x < picture.width; ++x) {
      const pluvaro::Rgb colour = picture.palette[picture.pixel(x, y)];
      image += static_cast<char>(colour.blue);
      image += static_cast<char>(colour.green);
      image += static_cast<char>(colour.red);
      image += static_cast<char>(0xFF);
    }
  }
  image.append(static_cast<std::size_t>(maskRow * height), '\0');
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: pluvaro_ico_tool OUT.ico ICON.png...\n");
    return 2;
  }
  std::vector<std::string> images;
  std::vector<int> sides;
  for (int i = 2; i < argc; ++i) {
    const pluvaro::Result<pluvaro::PalettePicture> picture = pluvaro::readPalettePng(argv[i]);
    if (!picture) {
      std::fprintf(stderr, "pluvaro_ico_tool: %s\n", picture.error().c_str());
      return 1;
    }
    if (picture->width != picture->height || picture->width > 256) {
      std::fprintf(stderr, "pluvaro_ico_tool: %s is not a square of at most 256\n", argv[i]);
      return 1;
    }
    images.push_back(iconImage(*picture));
    sides.push_back(picture->width);
  }
  std::string icon;
  putLittleEndian(icon, 0, 2);  // reserved
  putLittleEndian(icon, 1, 2);  // an icon, not a cursor
  putLittleEndian(icon, static_cast<std::uint32_t>(images.size()), 2);
  auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // A side of 256 is written as 0.
    putLittleEndian(icon, static_cast<std::uint32_t>(sides[i]) & 0xFFu, 1);
    putLittleEndian(icon, static_cast<std::uint32_t>(sides[i]) & 0xFFu, 1);
    putLittleEndian(icon, 0, 1);   // no palette
    putLittleEndian(icon, 0, 1);   // reserved
    putLittleEndian(icon, 1, 2);   // planes
    putLittleEndian(icon, 32, 2);  // bits per pixel
    putLittleEndian(icon, static_cast<std::uint32_t>(images[i].size()), 4);
    putLittleEndian(icon, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const std::string& image : images) icon += image;
  std::ofstream out(argv[1], std::ios::binary);
  out.write(icon.data(), static_cast<std::streamsize>(icon.size()));
  return out ? 0 : 1;
}
