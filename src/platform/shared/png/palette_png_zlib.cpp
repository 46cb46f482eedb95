// The palette PNG writer of the Windows build, on zlib (Debian has no libpng for mingw-w64): the
// signature, IHDR (8-bit indices, colour type 3), PLTE, pHYs where the pixels are not square,
// one IDAT of the deflated rows, each with filter type 0, and IEND. The same pixels and palette as
// the libpng writer gives.
#include <zlib.h>

#include <array>
#include <fstream>
#include <vector>

#include "platform/shared/files/whole_file.hpp"
#include "platform/shared/png/palette_png.hpp"
#include "platform/shared/png/palette_png_checks.hpp"

namespace pluvaro {
namespace {

constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint8_t bitDepth = 8;
constexpr std::uint8_t paletteColourType = 3;

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Appends the chunk `type` with `data`: length, type, data, and the CRC of type and data.
void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
              const std::vector<std::uint8_t>& data) {
  putBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc =
      crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  putBigEndian(out, static_cast<std::uint32_t>(crc));
}

// The rows, each after its filter byte 0, deflated; empty when zlib fails.
std::vector<std::uint8_t> deflatedRows(int width, int height,
                                       std::span<const std::uint8_t> indices) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(width + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto row = indices.subspan(static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                                     static_cast<std::size_t>(width));
    raw.insert(raw.end(), row.begin(), row.end());
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> deflated(size);
  if (compress2(deflated.data(), &size, raw.data(), static_cast<uLong>(raw.size()),
                Z_DEFAULT_COMPRESSION) != Z_OK) {
    return {};
  }
  deflated.resize(size);
  return deflated;
}

}  // namespace

Result<void> writePalettePng(const std::filesystem::path& path, int width, int height,
                             std::span<const std::uint8_t> indices, std::span<const Rgb> palette,
                             PixelAspect aspect) {
  const std::string name = path.string();
  if (const std::optional<std::string> refusal =
          palettePngRefusal(width, height, indices, palette)) {
    return Failure{name + ": " + *refusal};
  }
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {bitDepth, paletteColourType, 0, 0, 0});
  std::vector<std::uint8_t> colours;
  for (const Rgb& rgb : palette) colours.insert(colours.end(), {rgb.red, rgb.green, rgb.blue});
  const std::vector<std::uint8_t> pixels = deflatedRows(width, height, indices);
  if (pixels.empty()) return Failure{name + ": cannot compress the picture"};

  std::vector<std::uint8_t> file(signature.begin(), signature.end());
  putChunk(file, "IHDR", header);
  putChunk(file, "PLTE", colours);
  if (aspect.width != aspect.height && aspect.width > 0 && aspect.height > 0) {
    // Pixels per unit across and down (the unit unknown): a narrow pixel has more across.
    std::vector<std::uint8_t> physical;
    putBigEndian(physical, static_cast<std::uint32_t>(aspect.height));
    putBigEndian(physical, static_cast<std::uint32_t>(aspect.width));
    physical.push_back(0);
    putChunk(file, "pHYs", physical);
  }
  putChunk(file, "IDAT", pixels);
  putChunk(file, "IEND", {});

  Result<WholeFile> whole = WholeFile::create(path);
  if (!whole) return Failure{name + ": " + whole.error()};
  std::ofstream out(whole->temporary(), std::ios::binary | std::ios::trunc);
  if (!out) return Failure{name + ": cannot create the file"};
  out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  out.close();
  if (!out) return Failure{name + ": cannot write"};
  if (Result<void> placed = whole->commit(); !placed) return Failure{name + ": " + placed.error()};
  return {};
}

}  // namespace pluvaro
