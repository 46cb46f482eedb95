// The keyboard, the clock and the timer event as the logic sees them, on a host whose time
// advances by a fixed cost at every key poll and clock reading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "services/machine.hpp"
#include "services/unwind.hpp"
#include "support/test_host.hpp"

namespace pluvaro {
namespace {

constexpr std::uint64_t second = 1'000'000;

// floor(us * 1193182 / 65536000000): PC timer ticks, computed here independently of the Machine
// (exact for the few days of virtual time these tests use).
std::uint64_t ticksAt(std::uint64_t micros) {
  return micros * 1'193'182 / 65'536'000'000ULL;
}

// The first microsecond at which the tick count has reached `tick`.
std::uint64_t microsOfTick(std::uint64_t tick) {
  return (tick * 65'536'000'000ULL + 1'193'181) / 1'193'182;
}

class EventsTest : public ::testing::Test {
 protected:
  // The virtual time (host.micros) of the first poll after which checkEvents delivers the event,
  // with the action delivered; nothing within `limit` virtual microseconds from now.
  struct Delivery {
    std::uint64_t micros;
    TimerAction action;
  };
  std::optional<Delivery> pollUntilDelivered(std::uint64_t limit) {
    const std::uint64_t end = host.micros + limit;
    while (host.micros < end) {
      (void)m.pollKey();
      try {
        m.checkEvents();
      } catch (const TimerDelivery& delivery) {
        return Delivery{host.micros, delivery.action};
      }
    }
    return std::nullopt;
  }

  void arm(std::int32_t seconds, TimerAction action) {
    ASSERT_EQ(m.armTimerEvent(seconds, action), ErrorCode::None);
  }

  // The virtual time of the first poll at which the event armed now with `ticks` falls due.
  std::uint64_t expectedDueMicros(std::uint32_t ticks) const {
    const std::uint64_t dueTick = ticksAt(host.startOfDayMicros + host.micros) + ticks;
    const std::uint64_t dueAt = microsOfTick(dueTick) - host.startOfDayMicros;
    return (dueAt + host.costMicros - 1) / host.costMicros * host.costMicros;
  }

  testing::TestHost host;
  Machine m{host};
};

TEST_F(EventsTest, KeysArePolledAsKeyTextsOldestFirstWithoutWaiting) {
  EXPECT_TRUE(m.pollKey().empty());  // nothing typed: the empty text at once

  host.type(keys::F1);
  host.type(keys::Esc);
  host.type(KeyText::character('a'));
  EXPECT_EQ(m.pollKey().text(), std::string("\0\x3b", 2));
  EXPECT_EQ(m.pollKey().text(), "\x1b");
  EXPECT_EQ(m.pollKey().text(), "a");
  EXPECT_TRUE(m.pollKey().empty());

  struct Named {
    KeyText key;
    std::string text;
  };
  for (const Named& n :
       {Named{keys::Up, std::string("\0\x48", 2)}, Named{keys::Down, std::string("\0\x50", 2)},
        Named{keys::Left, std::string("\0\x4b", 2)}, Named{keys::Right, std::string("\0\x4d", 2)},
        Named{keys::F12, std::string("\0\x86", 2)}, Named{keys::Enter, "\r"},
        Named{keys::Backspace, "\b"}}) {
    host.type(n.key);
    EXPECT_EQ(m.pollKey().text(), n.text);
  }
}

TEST_F(EventsTest, AFullKeyQueueDropsNewKeysAndKeepsTheWaitingOnes) {
  for (std::size_t i = 0; i < KeyQueue::capacity + 5; ++i) {
    host.type(KeyText::character(static_cast<std::uint8_t>('A' + i % 26)));
  }
  for (std::size_t i = 0; i < KeyQueue::capacity; ++i) {
    ASSERT_EQ(m.pollKey(), KeyText::character(static_cast<std::uint8_t>('A' + i % 26))) << i;
  }
  EXPECT_TRUE(m.pollKey().empty());
}

TEST_F(EventsTest, IntervalTicksAreEighteenPerSecondPlusAFifthRoundedHalfUp) {
  struct Case {
    std::int32_t seconds;
    std::uint32_t ticks;
  };
  for (const Case& c : {Case{300, 5460}, Case{16, 291}, Case{5, 91}, Case{1, 18}, Case{2, 36},
                        Case{3, 55}, Case{4, 73}, Case{86400, 1'572'480}}) {
    arm(c.seconds, TimerAction::PeriodicRestart);
    EXPECT_EQ(m.timer.intervalTicks, c.ticks) << c.seconds << " s";
    EXPECT_EQ(m.timer.intervalSeconds, c.seconds);
  }
}

TEST_F(EventsTest, TheEventFallsDueAtTheFirstPollThatReachesItsTickAndEveryIntervalAfter) {
  (void)m.pollKey();
  const std::uint64_t armedAt = host.micros;
  arm(16, TimerAction::SaveAndRestart);
  std::uint64_t due = expectedDueMicros(291);
  EXPECT_EQ(due - armedAt, 15'964'000u);  // 291 ticks less the part of a tick already gone

  auto delivery = pollUntilDelivered(20 * second);
  ASSERT_TRUE(delivery);
  EXPECT_EQ(delivery->micros, due);
  EXPECT_EQ(delivery->action, TimerAction::SaveAndRestart);

  // Delivered once, then held: the next expiry is remembered, not delivered...
  EXPECT_FALSE(pollUntilDelivered(40 * second));
  // ...until the event is armed again, whose next checkEvents delivers it with the new action.
  arm(300, TimerAction::PeriodicRestart);
  EXPECT_THROW(m.checkEvents(), TimerDelivery);

  // Held again: its next expiry, 299.9 s on, waits for the next arming as well.
  ASSERT_FALSE(pollUntilDelivered(301 * second));
  arm(300, TimerAction::PeriodicRestart);
  EXPECT_THROW(m.checkEvents(), TimerDelivery);
}

TEST_F(EventsTest, ReArmingRestartsTheCountdown) {
  arm(300, TimerAction::PeriodicRestart);
  ASSERT_FALSE(pollUntilDelivered(100 * second));
  const std::uint64_t rearmedAt = host.micros;
  arm(300, TimerAction::RestartWithoutSaving);
  const std::uint64_t due = expectedDueMicros(5460);
  EXPECT_GT(due - rearmedAt, 299 * second);

  const auto delivery = pollUntilDelivered(400 * second);
  ASSERT_TRUE(delivery);
  EXPECT_EQ(delivery->micros, due);
  EXPECT_EQ(delivery->action, TimerAction::RestartWithoutSaving);
}

TEST_F(EventsTest, ArmingOutsideOneToADayFailsAndKeepsTheEarlierEvent) {
  arm(5, TimerAction::SaveAndRestart);
  const std::uint64_t due = expectedDueMicros(91);
  for (std::int32_t refused : {0, 86401, -1, -2'147'483'647 - 1, 2'147'483'647}) {
    EXPECT_EQ(m.armTimerEvent(refused, TimerAction::PeriodicRestart),
              ErrorCode::IllegalFunctionCall)
        << refused;
  }
  EXPECT_EQ(m.timer.intervalSeconds, 5);
  EXPECT_EQ(m.timer.intervalTicks, 91u);

  const auto delivery = pollUntilDelivered(10 * second);
  ASSERT_TRUE(delivery);
  EXPECT_EQ(delivery->micros, due);
  EXPECT_EQ(delivery->action, TimerAction::SaveAndRestart);
}

TEST_F(EventsTest, ArmingKeepsAnExpiryThatHasNotBeenDeliveredYet) {
  arm(5, TimerAction::PeriodicRestart);
  m.trap.handling = true;                         // no delivery while a failure is being handled
  EXPECT_FALSE(pollUntilDelivered(12 * second));  // two expiries, neither delivered
  m.trap.handling = false;
  arm(300, TimerAction::SaveAndRestart);
  try {
    m.checkEvents();
    FAIL() << "the pending expiry was lost by the re-arming";
  } catch (const TimerDelivery& delivery) {
    EXPECT_EQ(delivery.action, TimerAction::SaveAndRestart);
  }
  // The missed expiries were one: nothing more until the new interval has run.
  arm(300, TimerAction::PeriodicRestart);
  EXPECT_NO_THROW(m.checkEvents());
}

TEST_F(EventsTest, AnExpiryDuringTrapHandlingIsDeliveredOnceTheHandlingIsOver) {
  arm(5, TimerAction::PeriodicRestart);
  const std::uint64_t due = expectedDueMicros(91);
  m.trap.handling = true;
  EXPECT_FALSE(pollUntilDelivered(due + 2 * second - host.micros));
  m.trap.handling = false;
  const auto delivery = pollUntilDelivered(host.costMicros);
  ASSERT_TRUE(delivery);
  EXPECT_GT(delivery->micros, due);
}

TEST_F(EventsTest, ExpiriesMissedDuringTrapHandlingAreDeliveredOnceAcrossTheNextArming) {
  arm(5, TimerAction::PeriodicRestart);
  m.trap.handling = true;
  EXPECT_FALSE(pollUntilDelivered(12 * second));  // expiries at 5 s and 10 s, neither delivered
  m.trap.handling = false;
  ASSERT_TRUE(pollUntilDelivered(host.costMicros));
  // The restart that follows arms the event anew: the expiries already delivered stay delivered.
  arm(300, TimerAction::PeriodicRestart);
  EXPECT_NO_THROW(m.checkEvents());
  EXPECT_FALSE(pollUntilDelivered(5 * second));
}

TEST_F(EventsTest, ChecksBetweenAdvancesDeliverNothing) {
  arm(1, TimerAction::PeriodicRestart);
  for (int i = 0; i < 1000; ++i) EXPECT_NO_THROW(m.checkEvents());
  ASSERT_TRUE(pollUntilDelivered(2 * second));
  for (int i = 0; i < 1000; ++i) EXPECT_NO_THROW(m.checkEvents());
}

TEST_F(EventsTest, TheClockChangesOnlyAtTicksByFiveOrSixHundredths) {
  host.startOfDayMicros = 12 * (3600 * second);
  float previous = m.clockSeconds();
  std::uint64_t previousTick = ticksAt(host.startOfDayMicros + host.micros);
  int changes = 0;
  while (host.micros < 3 * second) {
    const float reading = m.clockSeconds();
    const std::uint64_t tick = ticksAt(host.startOfDayMicros + host.micros);
    if (tick == previousTick) {
      ASSERT_EQ(reading, previous) << "at " << host.micros;
    } else {
      // In hundredths; near 43200 s a single resolves 1/256 s, so round to the hundredth.
      const long step = std::lround((static_cast<double>(reading) - previous) * 100);
      ASSERT_TRUE(step == 5 || step == 6) << step << " at " << host.micros;
      ++changes;
    }
    previous = reading;
    previousTick = tick;
  }
  EXPECT_EQ(changes, 54);  // 3 s of ticks at 18.2 per second
}

TEST_F(EventsTest, APauseOfOneHundredthLastsUntilTheNextTick) {
  host.costMicros = 100;
  for (std::uint64_t start : {0u, 20'000u, 54'000u}) {
    host.micros = start;
    const float mark = m.clockSeconds();
    const std::uint64_t markTick = ticksAt(host.startOfDayMicros + host.micros);
    while (m.clockSeconds() < static_cast<double>(mark) + 0.01) {
    }
    EXPECT_EQ(ticksAt(host.startOfDayMicros + host.micros), markTick + 1) << start;
    EXPECT_LT(host.micros - start, 54'926u + host.costMicros);
  }
}

TEST_F(EventsTest, TheClockReadsSecondsSinceMidnightAndRestartsAtMidnight) {
  host.costMicros = 10'000;
  host.startOfDayMicros = 86'399'900'000ULL;    // 23:59:59.90
  EXPECT_EQ(m.clockSeconds(), 86399.8984375f);  // 23:59:59.91 reads the 23:59:59.90 tick
  float last = 0;
  for (;;) {
    const float reading = m.clockSeconds();
    if (reading < last) break;
    last = reading;
  }
  // The last reading of the day is the last tick's, 23:59:59.96; after midnight, 0.
  EXPECT_EQ(last, 86399.9609375f);
  EXPECT_EQ(host.micros, 100'000u);
  EXPECT_EQ(m.clockSeconds(), 0.0f);

  // Far into the run, the time of day still starts over every day.
  host.micros = 3 * (86'400 * second);
  EXPECT_EQ(m.clockSeconds(), 86399.8984375f);
}

TEST_F(EventsTest, ClockReadingsAreTheNearestSingle) {
  EXPECT_EQ(clockReading(8'639'999), 86399.9921875f);  // 23:59:59.99
  EXPECT_EQ(clockReading(0), 0.0f);
  EXPECT_EQ(clockReading(4'320'000), 43200.0f);
  EXPECT_EQ(clockReading(12), 0.12f);
}

}  // namespace
}  // namespace pluvaro
