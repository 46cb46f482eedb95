// The timer event's rules as a table: its state, what it meets, and what follows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "services/timer_event.hpp"

namespace pluvaro {
namespace {

// Checks nextTimerState, which takes an event and one input and returns the next event with a
// delivery decision. The table rows start from an armed or a default event, vary its due and held
// flags, and compare delivery, flags and next due tick. The later tests check what arming stores
// and chain two calls, feeding the first outcome's event into the second.
constexpr std::uint32_t fiveSeconds = intervalTicksFor(5);  // 91 ticks

// An event armed for 5 s whose next expiry is at tick 1000.
TimerEvent armedFiveSeconds() {
  TimerEvent e;
  e.intervalSeconds = 5;
  e.intervalTicks = fiveSeconds;
  e.dueTick = 1000;
  e.action = TimerAction::SaveAndRestart;
  e.enabled = true;
  return e;
}

TimerInput boundary(std::uint64_t now, bool trapHandling = false) {
  return {.what = TimerHappening::StepBoundary, .now = now, .trapHandling = trapHandling};
}

TimerInput armed(std::uint64_t now, std::int32_t seconds, TimerAction action) {
  return {.what = TimerHappening::Armed, .now = now, .seconds = seconds, .action = action};
}

// The before and input fields go into nextTimerState; the others are what must come out, with name
// printed when one differs.
struct Case {
  std::string name;
  TimerEvent before;
  TimerInput input;
  bool deliver;
  bool due, held;
  std::uint64_t dueTick;
};

TimerEvent with(TimerEvent e, bool due, bool held) {
  e.due = due;
  e.held = held;
  return e;
}

TEST(TimerRules, EachCaseGivesItsDeliveryAndNextState) {
  const TimerEvent fresh = armedFiveSeconds();
  // Tick 5000 lies beyond the dueTick of 0, so the first row would deliver if a default event
  // counted as enabled.
  TimerEvent disabled;
  // With 91 ticks per interval, tick 1185 is past the expiries at 1000, 1091 and 1182, so one
  // delivery moves dueTick to 1273 and keeps the rhythm. Arming counts from now instead: 500 +
  // 5460 = 5960.
  const Case cases[] = {
      {"never armed: nothing", disabled, boundary(5000), false, false, false, 0},
      {"before its tick: nothing", fresh, boundary(999), false, false, false, 1000},
      {"at its tick: delivered and held", fresh, boundary(1000), true, false, true,
       1000 + fiveSeconds},
      {"expiries missed count as one; the countdown runs on", fresh,
       boundary(1000 + 2 * fiveSeconds + 3), true, false, true, 1000 + 3 * fiveSeconds},
      {"while a failure is handled: neither due nor delivered", fresh, boundary(1000, true), false,
       false, false, 1000},
      {"held: an expiry is remembered, not delivered", with(fresh, false, true), boundary(1000),
       false, true, true, 1000 + fiveSeconds},
      {"pending and no longer held: delivered at once", with(fresh, true, false), boundary(10),
       true, false, true, 1000},
      {"arming counts afresh from now and ends the hold", with(fresh, false, true),
       armed(500, 300, TimerAction::PeriodicRestart), false, false, false, 500 + 5460},
      {"arming keeps an expiry that has happened", with(fresh, false, true),
       armed(1000, 300, TimerAction::PeriodicRestart), false, true, false, 1000 + 5460},
      {"arming a disabled event enables it", disabled,
       armed(7, 1, TimerAction::RestartWithoutSaving), false, false, false, 7 + 18},
  };
  for (const Case& c : cases) {
    const TimerOutcome out = nextTimerState(c.before, c.input);
    EXPECT_EQ(out.deliver, c.deliver) << c.name;
    EXPECT_EQ(out.event.due, c.due) << c.name;
    EXPECT_EQ(out.event.held, c.held) << c.name;
    EXPECT_EQ(out.event.dueTick, c.dueTick) << c.name;
  }
}

TEST(TimerRules, ArmingTakesTheIntervalAndTheAction) {
  const TimerOutcome out =
      nextTimerState(armedFiveSeconds(), armed(0, 16, TimerAction::PeriodicRestart));
  EXPECT_TRUE(out.event.enabled);
  EXPECT_EQ(out.event.intervalSeconds, 16);
  // 16 seconds at about 18.2 ticks each give 291.2, of which 291 whole ticks count.
  EXPECT_EQ(out.event.intervalTicks, 291u);
  EXPECT_EQ(out.event.action, TimerAction::PeriodicRestart);
}

// A delivery after several missed expiries followed at once by a new arming: the expiries that
// were delivered must not fall due again at the arming.
TEST(TimerRules, ADeliveredCatchUpDoesNotFallDueAgainAtTheNextArming) {
  // Tick 1182 is itself an expiry, so dueTick must go past it to 1273. Had it moved only one
  // interval, to 1091, arming at 1183 would find an expiry already behind it and set due again.
  const TimerOutcome late = nextTimerState(armedFiveSeconds(), boundary(1000 + 2 * fiveSeconds));
  ASSERT_TRUE(late.deliver);
  const TimerOutcome rearmed = nextTimerState(
      late.event, armed(1000 + 2 * fiveSeconds + 1, 300, TimerAction::PeriodicRestart));
  EXPECT_FALSE(rearmed.event.due);
}

}  // namespace
}  // namespace pluvaro
