#include <chrono>

#include "platform/shared/os/steady_nanos.hpp"
#include "platform/shared/os/stop_signals.hpp"
#include "platform/shared/os/system_wall_clock.hpp"
#include "platform/shared/pacing/local_time.hpp"

namespace pluvaro {

struct SystemWallClock::Waiting {
  StopSignals stopSignals;
};

SystemWallClock::SystemWallClock() : waiting_(std::make_unique<Waiting>()) {}

SystemWallClock::~SystemWallClock() = default;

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
    if (waiting_->stopSignals.waitFor(std::chrono::microseconds(left / 1000))) return;
    now = steadyNanos();
  } while (now + 1000 <= end);
}

std::uint64_t SystemWallClock::timeOfDayMicros() {
  return localTimeOfDayMicros();
}

bool SystemWallClock::stopRequested() {
  // A signal may come while no sleep waits for it (at the fastest speed, say).
  StopSignals& stops = waiting_->stopSignals;
  if (!stops.requested()) stops.waitFor(std::chrono::microseconds{0});
  return stops.requested();
}

}  // namespace pluvaro
