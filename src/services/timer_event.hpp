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

// What the event meets: a step boundary at which it may be delivered, or its arming.
enum class TimerHappening : std::uint8_t { StepBoundary, Armed };

struct TimerInput {
  TimerHappening what = TimerHappening::StepBoundary;
  std::uint64_t now = 0;  // the monotonic tick count at the time
  // At a step boundary: whether a failure is being handled, during which nothing is delivered.
  bool trapHandling = false;
  // When armed: the interval (already checked to lie within 1 s to a day) and the action.
  std::int32_t seconds = 0;
  TimerAction action = TimerAction::PeriodicRestart;
};

struct TimerOutcome {
  TimerEvent event;
  bool deliver = false;  // run event.action now (Machine throws TimerDelivery for it)
};

// The rules of the timer event, as a function of its state and what it meets:
// - an enabled event falls due when the tick count reaches dueTick; expiries that happen while it
//   waits for delivery are one expiry, and the countdown runs on from the last of them;
// - at a step boundary a due event is delivered, unless a failure is being handled then, and is
//   held from then on: its next expiries wait for the next arming;
// - arming sets the interval and action, counts the interval afresh from now and ends the hold;
//   an expiry that had happened and was not delivered stays pending across it.
TimerOutcome nextTimerState(TimerEvent event, const TimerInput& input);

// 18 ticks per second plus a fifth of a tick per second, remainders 3 and 4 rounding up.
constexpr std::uint32_t intervalTicksFor(std::int32_t seconds) {
  return 18u * static_cast<std::uint32_t>(seconds) +
         (static_cast<std::uint32_t>(seconds) + 2u) / 5u;
}

}  // namespace pluvaro
