#include "services/timer_event.hpp"

namespace pluvaro {
namespace {

// Marks an expiry that has happened by `now` as pending and moves dueTick to the first expiry
// still to come, so that expiries missed while the event waited count as one.
void catchUp(TimerEvent& e, std::uint64_t now) {
  if (!e.enabled || now < e.dueTick) return;
  e.due = true;
  const std::uint64_t missed = (now - e.dueTick) / e.intervalTicks + 1;
  e.dueTick += missed * e.intervalTicks;
}

}  // namespace

TimerOutcome nextTimerState(TimerEvent e, const TimerInput& input) {
  switch (input.what) {
    case TimerHappening::Armed:
      catchUp(e, input.now);
      e.intervalSeconds = input.seconds;
      e.intervalTicks = intervalTicksFor(input.seconds);
      e.dueTick = input.now + e.intervalTicks;
      e.action = input.action;
      e.enabled = true;
      e.held = false;
      return {e, false};
    case TimerHappening::StepBoundary:
      if (input.trapHandling) return {e, false};
      catchUp(e, input.now);
      if (!e.enabled || !e.due || e.held) return {e, false};
      e.due = false;
      e.held = true;
      return {e, true};
  }
  return {e, false};
}

}  // namespace pluvaro
