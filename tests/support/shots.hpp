#pragma once
// Reading the snapshots a pluvaro-sim run wrote, for checks of specific pixels.
#include <cstddef>
#include <filesystem>

#include "platform/shared/png/palette_png.hpp"

namespace pluvaro::testing {

// The picture in `file`; an empty picture (and a test failure) when it cannot be read.
PalettePicture loadShot(const std::filesystem::path& file);

// How many pixels are not colour 0.
std::size_t litPixels(const PalettePicture& picture);

// Whether the picture is a text screen (8 x 16 cells) of `columns` columns and 25 rows.
bool isTextScreen(const PalettePicture& picture, int columns);

}  // namespace pluvaro::testing
