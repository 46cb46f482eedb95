#include "platform/realtime/real_time_host.hpp"

#include <chrono>
#include <ctime>

#include "services/unwind.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t microsPerDay = 86'400'000'000ULL;

}  // namespace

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
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (tm_sec 60) stays within the day.
  const auto seconds = static_cast<std::uint64_t>((local.tm_hour * 60 + local.tm_min) * 60) +
                       static_cast<std::uint64_t>(local.tm_sec);
  const std::uint64_t micros =
      seconds * 1'000'000u + static_cast<std::uint64_t>(now.tv_nsec / 1000);
  return micros < microsPerDay ? micros : microsPerDay - 1;
}

}  // namespace pluvaro
