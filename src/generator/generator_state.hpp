#pragma once
#include <array>
#include <cstdint>

namespace pluvaro {

// One wandering point; every move changes x and y by exactly `grain`.
struct PixelField {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t grain = 0;
};

// The art generator's shared state; all zero at program start.
struct GeneratorState {
  static constexpr int maxFields = 20;

  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t colourCount = 0;
  std::int16_t currentColour = 0;
  std::int16_t restartInterval = 0;
  float recolourAfter = 0;
  float stepCount = 0;
  std::int16_t savedBorderColour = 0;
  // Entries 1 to 20; entry 0 is never used, so that field i is pixelFields[i].
  std::array<PixelField, maxFields + 1> pixelFields{};
};

}  // namespace pluvaro
