#pragma once
// The real time that the emulated PC is paced against: read and waited on. Injected into the
// paced host, which reads no other clock, so that its tests run on a clock of their own.
#include <cstdint>

namespace pluvaro {

class WallClock {
 public:
  virtual ~WallClock() = default;
  // Nanoseconds on a clock that never goes back.
  virtual std::uint64_t nowNanos() = 0;
  // Waits about `nanos`, less when the user asks the program to end (see stopRequested).
  virtual void sleepForNanos(std::uint64_t nanos) = 0;
  // The time of day, in microseconds since local midnight, from which the emulated clock starts.
  virtual std::uint64_t timeOfDayMicros() = 0;
  // Whether the user asked the program to end in order (a stop signal): the paced host ends it
  // at the next frame boundary.
  virtual bool stopRequested() { return false; }
};

}  // namespace pluvaro
