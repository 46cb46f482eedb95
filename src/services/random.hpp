#pragma once
#include <cstdint>

namespace pluvaro {

// The program's one random generator: a 24-bit linear congruential sequence that starts at the
// same seed on every run and is never reseeded, so every run draws the same pictures.
struct RandomGenerator {
  static constexpr std::uint32_t startSeed = 327680;  // 0x050000
  std::uint32_t randomSeed = startSeed;

  // The next number r, 0 <= r < 1, exactly seed / 2^24.
  float nextRandom() {
    randomSeed = (randomSeed * 16598013u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(randomSeed) * (1.0f / 16777216.0f);
  }
  // floor(4 r) with the next number r: the seed's top two bits, exactly what 4 r truncated
  // gives, without the conversions to and from float.
  int nextTimesFour() {
    nextRandom();
    return static_cast<int>(randomSeed >> 22);
  }
};

}  // namespace pluvaro
