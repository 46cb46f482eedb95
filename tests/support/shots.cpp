/*
 * Loads palette snapshots and answers simple questions about them; an unreadable file is recorded
 * as a non-fatal failure, so the test carries on with an empty picture.
 */
#include "support/shots.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace pluvaro::testing {

PalettePicture loadShot(const std::filesystem::path& file) {
  Result<PalettePicture> reading = readPalettePng(file);
  if (!reading) {
    ADD_FAILURE() << "cannot read " << file << ": " << reading.error();
    return {};
  }
  return std::move(*reading);
}

std::size_t litPixels(const PalettePicture& picture) {
  return static_cast<std::size_t>(std::count_if(picture.indices.begin(), picture.indices.end(),
                                                [](std::uint8_t index) { return index != 0; }));
}

bool isTextScreen(const PalettePicture& picture, int columns) {
  // For 80 columns this asks for 640 x 400 pixels.
  return picture.width == columns * 8 && picture.height == 25 * 16;
}

}  // namespace pluvaro::testing
