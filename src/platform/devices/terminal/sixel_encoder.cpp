/*
 * Encodes a palette picture with libsixel into a string of its own and adds that to the caller's
 * text only once everything has succeeded. A palette that fits the terminal's registers is passed
 * on as it is; a larger one is first expanded to RGB, so that libsixel can choose fewer colours.
 * Output and dither objects are released on every return path by their deleters.
 */
#include "platform/devices/terminal/sixel_encoder.hpp"

#include <sixel.h>

#include <memory>
#include <vector>

namespace pluvaro {
namespace {

struct OutputDeleter {
  void operator()(sixel_output_t* output) const { sixel_output_unref(output); }
};
struct DitherDeleter {
  void operator()(sixel_dither_t* dither) const { sixel_dither_unref(dither); }
};
using Output = std::unique_ptr<sixel_output_t, OutputDeleter>;
using Dither = std::unique_ptr<sixel_dither_t, DitherDeleter>;

// libsixel calls this with each piece of output; `target` is the string given to
// `sixel_output_new`.
int appendBytes(char* data, int size, void* target) {
  static_cast<std::string*>(target)->append(data, static_cast<std::size_t>(size));
  return size;
}

Dither newDither(int colours) {
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, colours, nullptr))) return nullptr;
  return Dither(dither);
}

}  // namespace

bool appendSixelPicture(std::span<const std::uint8_t> indices, int width, int height,
                        std::span<const Rgb> palette, int colourRegisters, std::string& out) {
  const auto pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Sizes are checked before any pixel is read; 256 colours is the most that a one-byte index can
  // reach.
  if (width <= 0 || height <= 0 || indices.size() < pixelCount || palette.empty() ||
      palette.size() > 256) {
    return false;
  }
  std::string encoded;
  sixel_output_t* rawOutput = nullptr;
  if (SIXEL_FAILED(sixel_output_new(&rawOutput, appendBytes, &encoded, nullptr))) return false;
  // Declared after `encoded`, so it is released before the string its callback writes to.
  const Output output(rawOutput);

  const int colours = static_cast<int>(palette.size());
  std::vector<std::uint8_t> pixels;
  Dither dither;
  if (colourRegisters > 0 && colours > colourRegisters) {
    // Too many colours for the terminal: libsixel picks the best `colourRegisters` of them,
    // without dithering, so that areas stay flat.
    pixels.reserve(pixelCount * 3);
    for (std::size_t i = 0; i < pixelCount; ++i) {
      // An index beyond the palette is shown as entry 0, here and in the other branch.
      const Rgb& colour = palette[indices[i] < palette.size() ? indices[i] : 0];
      pixels.insert(pixels.end(), {colour.red, colour.green, colour.blue});
    }
    dither = newDither(colourRegisters);
    if (dither == nullptr ||
        SIXEL_FAILED(sixel_dither_initialize(dither.get(), pixels.data(), width, height,
                                             SIXEL_PIXELFORMAT_RGB888, SIXEL_LARGE_AUTO,
                                             SIXEL_REP_AUTO, SIXEL_QUALITY_AUTO))) {
      return false;
    }
    sixel_dither_set_diffusion_type(dither.get(), SIXEL_DIFFUSE_NONE);
  } else {
    // Exactly `pixelCount` indices are copied, even if the caller's span is longer, and the copy
    // can be corrected in place.
    pixels.assign(indices.begin(), indices.begin() + static_cast<std::ptrdiff_t>(pixelCount));
    for (std::uint8_t& index : pixels) {
      if (index >= palette.size()) index = 0;
    }
    std::vector<unsigned char> entries;
    entries.reserve(palette.size() * 3);
    for (const Rgb& colour : palette)
      entries.insert(entries.end(), {colour.red, colour.green, colour.blue});
    dither = newDither(colours);
    if (dither == nullptr) return false;
    // libsixel reads three bytes for each colour the dither was created with, so `entries` must
    // match `colours`: 16 colours need 48 bytes.
    sixel_dither_set_palette(dither.get(), entries.data());
    sixel_dither_set_pixelformat(dither.get(), SIXEL_PIXELFORMAT_PAL8);
  }
  if (SIXEL_FAILED(sixel_encode(pixels.data(), width, height, 8, dither.get(), output.get()))) {
    return false;
  }
  out += encoded;
  return true;
}

}  // namespace pluvaro
