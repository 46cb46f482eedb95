#include "platform/shared/realtime/real_time_host.hpp"

#include <chrono>

#include "platform/shared/pacing/local_time.hpp"
#include "services/unwind.hpp"

namespace pluvaro {

std::uint64_t SystemWallClock::nowNanos() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

void SystemWallClock::sleepForNanos(std::uint64_t nanos) {
  stopSignals_.waitFor(std::chrono::microseconds(nanos / 1000));
}

// The base is handed the clock before the clock is constructed; it first reads it in attach().
RealTimeHost::RealTimeHost(std::uint64_t framePeriodNanos) : PacedHost(wall_, framePeriodNanos) {}

void RealTimeHost::endIfStopRequested() {
  // A signal may come while no sleep waits for it (at the fastest speed, say).
  if (!stopSignals_.requested()) stopSignals_.waitFor(std::chrono::microseconds{0});
  if (stopSignals_.requested()) throw ProgramEnd{0, ""};
}

std::uint64_t RealTimeHost::wallTimeOfDayMicros() {
  return localTimeOfDayMicros();
}

}  // namespace pluvaro
