#pragma once
// What happens to the emulated PC in a session, each at an emulated moment in nanoseconds from
// its start: the keys typed, the changes of speed and the jumps of the clock. A paced host
// records them (SessionRecord), pluvaro-sim's script names them (SimScript), and the simulated
// PC and a replay on a paced host make them when they are due (SessionCursor).
#include <cstdint>
#include <vector>

#include "services/keys.hpp"

namespace pluvaro {

// The default cost of a key poll or clock reading: one per millisecond of emulated time.
inline constexpr std::uint64_t defaultCostNanos = 1'000'000;

// A key typed for the program, at the moment of the key poll that receives it.
struct TimedKey {
  std::uint64_t atNanos = 0;
  KeyText key;
  friend constexpr bool operator==(const TimedKey&, const TimedKey&) = default;
};

// From emulated time `atNanos` on, each key poll and clock reading costs `costNanos`: a change of
// speed made at a step boundary, which the first charge after it already pays.
struct CostChange {
  std::uint64_t atNanos = 0, costNanos = 0;
  friend constexpr bool operator==(const CostChange&, const CostChange&) = default;
};

// The emulated clock moved forward from `atNanos` by `byNanos` (to meet the wall clock).
struct ClockJump {
  std::uint64_t atNanos = 0, byNanos = 0;
  friend constexpr bool operator==(const ClockJump&, const ClockJump&) = default;
};

// A session's events of each kind; at equal times, each kind keeps the order listed.
struct SessionEvents {
  std::vector<TimedKey> keys;
  std::vector<CostChange> costChanges;
  std::vector<ClockJump> jumps;
  friend bool operator==(const SessionEvents&, const SessionEvents&) = default;
};

// `events` with each kind in time order, equal times in the order listed.
SessionEvents inTimeOrder(SessionEvents events);

}  // namespace pluvaro
