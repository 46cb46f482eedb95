#pragma once
// The real time that the emulated PC is paced against: read and waited on.
#include <cstdint>

namespace pluvaro {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Nanoseconds on a clock that never goes back.
  virtual std::uint64_t nowNanos() = 0;
  // Waits about `nanos` (less when the host has something to attend to, such as a stop request).
  virtual void sleepForNanos(std::uint64_t nanos) = 0;
};

}  // namespace pluvaro
