// The settings screen opened just as the picture's restart event has expired: the expiry is
// delivered right after the idle time-out is armed, as the time-out, and the restart that follows
// must find the configured values to put back.
#include "services/unwind.hpp"
#include "settings_screen/settings_fixture.hpp"

namespace pluvaro {
namespace {

class SettingsOpening : public SettingsScreenTest {};

TEST_F(SettingsOpening, AnExpiryPendingAtTheOpeningFindsTheValuesToRestore) {
  generator.savedBorderColour = 4;
  config.settings.borderColour = 0;  // a frame is shown
  config.settings.fieldCount = 7;
  config.settings.maxGrain = 3;
  machine.check(machine.armTimerEvent(16, TimerAction::PeriodicRestart));
  host.micros += 17'000'000;  // the event expires while the last pass finishes

  try {
    run();
    FAIL() << "the pending expiry was not delivered";
  } catch (const TimerDelivery& delivery) {
    EXPECT_EQ(delivery.action, TimerAction::RestartWithoutSaving);
  }
  EXPECT_EQ(config.pending.pendingFieldCount, 7);
  EXPECT_EQ(config.pending.pendingMaxGrain, 3);
  EXPECT_EQ(config.settings.borderColour, 4);
}

}  // namespace
}  // namespace pluvaro
