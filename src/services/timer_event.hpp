#pragma once
#include <cstdint>

namespace pluvaro {

// What the single timer event runs when it is delivered: the three ways a picture restarts.
enum class TimerAction : std::uint8_t { PeriodicRestart, RestartWithoutSaving, SaveAndRestart };

// The one timer event of the whole program. Ticks are PC timer ticks of 65536/1193182 s, counted
// on the host's monotonic tick count; `dueTick` is the tick at which the next expiry happens.
struct TimerEvent {
  std::int32_t intervalSeconds = 0;
  std::uint32_t intervalTicks = 0;
  std::uint64_t dueTick = 0;
  TimerAction action = TimerAction::PeriodicRestart;
  bool enabled = false;
  bool held = false;
  bool due = false;
};

// 18 ticks per second plus a fifth of a tick per second, remainders 3 and 4 rounding up.
constexpr std::uint32_t intervalTicksFor(std::int32_t seconds) {
  return 18u * static_cast<std::uint32_t>(seconds) +
         (static_cast<std::uint32_t>(seconds) + 2u) / 5u;
}

}  // namespace pluvaro
