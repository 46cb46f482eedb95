#pragma once
// The units the clocks count in: a host's time of day and monotonic clock in microseconds, the
// emulated PC's and the wall clock's time in nanoseconds.
#include <cstdint>

namespace pluvaro {

inline constexpr std::uint64_t microsPerSecond = 1'000'000;
inline constexpr std::uint64_t nanosPerSecond = 1'000'000'000;
// The time of day counts up to this and starts again from 0 at midnight.
inline constexpr std::uint64_t microsPerDay = 86'400 * microsPerSecond;

}  // namespace pluvaro
