#pragma once
// The real time on Windows: the steady clock, the local time of day, and sleeps that end early
// when the thread's windows get input, so that a key or a closed window is seen within a frame.
#include "platform/shared/pacing/wall_clock.hpp"

namespace pluvaro {

class Win32WallClock final : public WallClock {
 public:
  std::uint64_t nowNanos() override;
  void sleepForNanos(std::uint64_t nanos) override;
  std::uint64_t timeOfDayMicros() override;
};

}  // namespace pluvaro
