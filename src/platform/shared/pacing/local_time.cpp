/*
 * Reads the real-time clock once and turns its local hour, minute, second and fraction into
 * microseconds since midnight.
 */
#include "platform/shared/pacing/local_time.hpp"

#include <ctime>

#include "services/clock_units.hpp"

namespace pluvaro {

std::uint64_t localTimeOfDayMicros() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // A leap second (tm_sec 60) stays within the day.
  const auto seconds = static_cast<std::uint64_t>((local.tm_hour * 60 + local.tm_min) * 60) +
                       static_cast<std::uint64_t>(local.tm_sec);
  const std::uint64_t micros =
      seconds * microsPerSecond + static_cast<std::uint64_t>(now.tv_nsec / 1000);
  // At 23:59:60 the sum reaches 86,400 seconds, a whole day, so the last microsecond is returned
  // instead.
  return micros < microsPerDay ? micros : microsPerDay - 1;
}

}  // namespace pluvaro
