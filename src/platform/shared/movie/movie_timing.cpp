#include "platform/shared/movie/movie_timing.hpp"

namespace pluvaro {
namespace {

// Virtual nanoseconds that one second of film covers, as a multiple of 1/framesPerSecond: the
// interval between two frames is nanosPerFilmSecond / framesPerSecond.
std::uint64_t nanosPerFilmSecond(const MovieTiming& timing) {
  return timing.speedThousandths * 1'000'000;
}

}  // namespace

std::uint64_t MovieTiming::frameAtNanos(std::uint64_t index) const {
  // index * N / fps without overflow: N = q * fps + r, and index * r stays small (r < fps).
  const std::uint64_t n = nanosPerFilmSecond(*this);
  const std::uint64_t whole = n / framesPerSecond, rest = n % framesPerSecond;
  return fromNanos + index * whole + index * rest / framesPerSecond;
}

std::uint64_t MovieTiming::framesUntil(std::uint64_t endNanos) const {
  if (endNanos < fromNanos) return 0;
  // frameAtNanos grows with the index; the last index at or before endNanos lies between the
  // span divided by the longest interval and by the shortest one.
  const std::uint64_t span = endNanos - fromNanos;
  const std::uint64_t shortest = nanosPerFilmSecond(*this) / framesPerSecond;
  std::uint64_t low = span / (shortest + 1), high = span / shortest;  // frameAtNanos(low) fits
  while (low < high) {
    const std::uint64_t middle = low + (high - low + 1) / 2;
    if (frameAtNanos(middle) <= endNanos) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low + 1;
}

}  // namespace pluvaro
