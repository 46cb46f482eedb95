#include "platform/shared/realtime/system_wall_clock.hpp"

#include <chrono>

#include "platform/shared/pacing/local_time.hpp"
#include "platform/shared/pacing/steady_nanos.hpp"

namespace pluvaro {

std::uint64_t SystemWallClock::nowNanos() {
  return steadyNanos();
}

void SystemWallClock::sleepForNanos(std::uint64_t nanos) {
  stopSignals_.waitFor(std::chrono::microseconds(nanos / 1000));
}

std::uint64_t SystemWallClock::timeOfDayMicros() {
  return localTimeOfDayMicros();
}

bool SystemWallClock::stopRequested() {
  // A signal may come while no sleep waits for it (at the fastest speed, say).
  if (!stopSignals_.requested()) stopSignals_.waitFor(std::chrono::microseconds{0});
  return stopSignals_.requested();
}

}  // namespace pluvaro
