// The settings screen's idle time-out: which action it is armed with, and how the preview's
// counted passes run out while the screen waits.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/unwind.hpp"
#include "settings_fixture.hpp"

namespace pluvaro {
namespace {

class IdleTimeoutTest : public SettingsScreenTest {
 protected:
  IdleTimeoutTest() {
    config.settings.delayHundredths = 0;  // the preview steps without pausing
    host.costMicros = 10'000;
  }
  // Runs the screen until its time-out is delivered and returns the action delivered.
  TimerAction runUntilTimeOut() {
    try {
      run();
    } catch (const TimerDelivery& delivery) {
      return delivery.action;
    }
    ADD_FAILURE() << "editSettings returned without Esc";
    return TimerAction::PeriodicRestart;
  }
};

TEST_F(IdleTimeoutTest, WithoutAHandledKeyTheScreenIsLeftUnsavedAfter300Seconds) {
  type({keys::F1, keys::Tab, keys::Left, keys::Right, keys::F2});
  EXPECT_EQ(runUntilTimeOut(), TimerAction::RestartWithoutSaving);
  // 300 seconds are 5460 ticks of 65536/1193182 seconds.
  EXPECT_GE(host.micros, 299'800'000u);
  EXPECT_LE(host.micros, 300'200'000u);
  EXPECT_FALSE(std::filesystem::exists(directory / "pluvaro.cfg"));
  // The working copies hold the values to put back; the preview still has its own.
  EXPECT_EQ(config.pending.pendingFieldCount, 5);
  EXPECT_EQ(config.pending.pendingMaxGrain, 2);
  EXPECT_EQ(config.settings.fieldCount, 1);
  EXPECT_EQ(config.settings.maxGrain, 1);
}

TEST_F(IdleTimeoutTest, EveryHandledKeyArmsTheSavingTimeOutAfresh) {
  const KeyText handled[] = {key('5'), keys::Backspace, keys::Enter, keys::Up, keys::Down};
  for (const KeyText& k : handled) {
    testing::TestHost caseHost;
    caseHost.costMicros = 10'000;
    Machine m{caseHost};
    Configuration c;
    c.settings = baseSettings();
    c.settings.delayHundredths = 0;
    GeneratorState g;
    std::int16_t s = 1;
    caseHost.type(k);
    try {
      editSettings(m, c, g, s);
      ADD_FAILURE() << "editSettings returned without Esc";
    } catch (const TimerDelivery& delivery) {
      EXPECT_EQ(delivery.action, TimerAction::SaveAndRestart);
    }
    // Handled in the first pass, 300 seconds before the delivery.
    EXPECT_GE(caseHost.micros, 299'800'000u);
    EXPECT_LE(caseHost.micros, 300'200'000u);
  }
}

// Each pass steps the preview (two random numbers for its one field) until 20000 passes have been
// counted; Enter, up and down end their pass without counting it.
TEST_F(IdleTimeoutTest, ThePreviewStopsAfter20000CountedPasses) {
  type({keys::Down, keys::Up, keys::Enter});
  runUntilTimeOut();
  RandomGenerator expected;
  for (int i = 0; i < 2 * (20000 + 3); ++i) expected.nextRandom();
  EXPECT_EQ(machine.random.randomSeed, expected.randomSeed);
}

}  // namespace
}  // namespace pluvaro
