#pragma once
// What a simulated run is told beforehand: the session it runs (its start, keys, changes of
// speed, clock jumps and end), whether the display has graphics, and the screenshots to write.
// Plain data, which pluvaro-sim's command line reads and writes and which the recipes of
// pictures and the replay links are written in.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/shared/session/session_events.hpp"
#include "services/clock_units.hpp"

namespace pluvaro {

// A picture of the screen to be written at a virtual time.
struct ScheduledShot {
  std::uint64_t atNanos = 0;
  std::filesystem::path file;
};

// Everything a simulated run is told beforehand.
struct SimScript {
  std::uint64_t startOfDayMicros = 12 * (3600 * microsPerSecond);  // 12:00:00
  // Virtual time spent by each key poll and clock reading: the real hosts' default speed.
  std::uint64_t costNanos = defaultCostNanos;
  std::uint64_t stopNanos = 3600 * nanosPerSecond;
  bool graphics = true;  // false: the display refuses every graphics mode
  // Keys with equal times are typed in the order listed; so are cost changes made (the last one
  // wins), clock jumps made and screenshots written.
  SessionEvents events;
  std::vector<ScheduledShot> shots;
};

}  // namespace pluvaro
