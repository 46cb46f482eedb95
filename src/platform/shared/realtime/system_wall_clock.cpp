#include "platform/shared/realtime/system_wall_clock.hpp"

#include <chrono>

#include "platform/shared/pacing/local_time.hpp"
#include "platform/shared/pacing/steady_nanos.hpp"

namespace pluvaro {

std::uint64_t SystemWallClock::nowNanos() {
  return steadyNanos();
}

void SystemWallClock::sleepForNanos(std::uint64_t nanos) {
  // A signal caught meanwhile (curses has handlers of its own) ends the wait early; the rest is
  // waited out, or the pacing would let the emulated PC run a frame further ahead each time.
  const std::uint64_t end = steadyNanos() + nanos;
  std::uint64_t now = steadyNanos();
  do {
    const std::uint64_t left = end > now ? end - now : 0;
    if (stopSignals_.waitFor(std::chrono::microseconds(left / 1000))) return;
    now = steadyNanos();
  } while (now + 1000 <= end);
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
