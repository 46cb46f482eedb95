#pragma once
// When a film's frames are taken: at fixed virtual moments, from a start time on, so many frames
// to a second of film, the film running so many times faster than the virtual time.
#include <cstdint>

namespace pluvaro {

struct MovieTiming {
  static constexpr unsigned maxFramesPerSecond = 100;  // a GIF's delays are hundredths
  static constexpr std::uint64_t minSpeedThousandths = 1;
  static constexpr std::uint64_t maxSpeedThousandths = 1'000'000;  // 1000 times
  // The most frames a film may have: over an hour of film at 25 frames a second. The frames are
  // kept until the run ends, so that a film of a frame every 10 microseconds of an hour cannot
  // fill the memory.
  static constexpr std::uint64_t maxFrames = 100'000;

  std::uint64_t fromNanos = 0;
  unsigned framesPerSecond = 25;            // of the film, 1 to maxFramesPerSecond
  std::uint64_t speedThousandths = 10'000;  // film time runs this much faster, in thousandths

  // The virtual time of frame `index` (from 0): fromNanos + index * speed / framesPerSecond
  // seconds, rounded down to the nanosecond, so that no error piles up over a long film.
  std::uint64_t frameAtNanos(std::uint64_t index) const;
  // How many frames fall at or before `endNanos`.
  std::uint64_t framesUntil(std::uint64_t endNanos) const;
};

}  // namespace pluvaro
