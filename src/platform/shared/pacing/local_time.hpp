#pragma once
// The system's time of day, from which a real host's emulated clock starts.
#include <cstdint>

namespace pluvaro {

// Microseconds since local midnight, by the system's real-time clock and time zone.
std::uint64_t localTimeOfDayMicros();

}  // namespace pluvaro
