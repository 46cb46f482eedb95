#pragma once
// The system's steady clock in nanoseconds: a real host's wall clock, which no change of the time
// of day moves.
#include <chrono>
#include <cstdint>

namespace pluvaro {

inline std::uint64_t steadyNanos() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

}  // namespace pluvaro
