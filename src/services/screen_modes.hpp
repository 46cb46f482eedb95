#pragma once
// The screen modes the display layer knows: text mode 0 and the graphics modes 7 to 13, with
// their pixel areas and text grids. The generator takes its picture's area from here.
#include <array>
#include <cstdint>

namespace pluvaro {

struct ModeEntry {
  std::int16_t mode;
  std::int16_t pixelWidth, pixelHeight;
  std::int16_t columns, rows, cellHeight;
  std::uint8_t textColour;     // set by switching into the mode
  std::uint8_t highestColour;  // of the graphics palette; mode 0's text colours go up to 31
};

// Mode 0's columns are decided on entry (40 after a 40-column mode, else 80).
inline constexpr std::array<ModeEntry, 8> modeTable = {{
    {0, 0, 0, 80, 25, 16, 7, 15},
    {7, 320, 200, 40, 25, 8, 15, 15},
    {8, 640, 200, 80, 25, 8, 15, 15},
    {9, 640, 350, 80, 25, 14, 15, 15},
    {10, 640, 350, 80, 25, 14, 3, 3},
    {11, 640, 480, 80, 30, 16, 1, 1},
    {12, 640, 480, 80, 30, 16, 15, 15},
    {13, 320, 200, 40, 25, 8, 15, 255},
}};

// The entry of `mode`, or nullptr for a mode the display layer does not have.
constexpr const ModeEntry* findScreenMode(int mode) {
  for (const ModeEntry& entry : modeTable) {
    if (entry.mode == mode) return &entry;
  }
  return nullptr;
}

}  // namespace pluvaro
