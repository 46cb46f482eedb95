#include "control/picture_restart.hpp"

#include <array>

#include "config/config_file.hpp"
#include "generator/border_frame.hpp"
#include "generator/generator.hpp"
#include "services/waiting.hpp"

namespace pluvaro {
namespace {

// Every way out of the settings screen sets the configured mode and brings the frame toggle into
// step with the border colour kept or chosen there.
void backToConfiguredMode(Program& p) {
  Machine& m = p.machine;
  m.step(m.screen.setScreenMode(p.config.settings.screenMode));
  p.generator.savedBorderColour = p.config.settings.borderColour;
  m.checkEvents();
}

void periodicRestartEntry(Program&) {}

void idleRestartWithoutSavingEntry(Program& p) {
  Settings& settings = p.config.settings;
  settings.fieldCount = p.config.pending.pendingFieldCount;
  p.machine.checkEvents();
  settings.maxGrain = p.config.pending.pendingMaxGrain;
  p.machine.checkEvents();
  backToConfiguredMode(p);
}

void idleSaveAndRestartEntry(Program& p) {
  saveSettings(p.machine, p.config);
  p.machine.checkEvents();
  backToConfiguredMode(p);
}

}  // namespace

void restartPicture(Program& p) {
  Machine& m = p.machine;
  GeneratorState& g = p.generator;
  const Settings& settings = p.config.settings;

  setupGenerator(m, settings, g);
  m.checkEvents();
  m.step(m.armTimerEvent(g.restartInterval, TimerAction::PeriodicRestart));
  if (p.started == 1) waitClockSeconds(m, 5);  // hold the finished picture
  m.checkEvents();
  if (flagIsOn(settings.borderFlag)) m.check(m.screen.resetViewport());
  m.checkEvents();
  m.step(m.screen.clearScreen());
  g.currentColour = 1;
  m.checkEvents();
  g.stepCount = 1;
  m.checkEvents();
  p.started = 1;
  m.checkEvents();
  waitClockSeconds(m, 1);  // the cleared screen stays empty for a second
  m.checkEvents();
  if (flagIsOn(settings.borderFlag)) drawBorderFrame(m, p.config.settings, g);
  m.checkEvents();
  discardWaitingKeys(m);
}

RestartEntry restartEntryFor(TimerAction action) {
  static constexpr std::array<RestartEntry, 3> entries = {
      periodicRestartEntry,           // TimerAction::PeriodicRestart
      idleRestartWithoutSavingEntry,  // TimerAction::RestartWithoutSaving
      idleSaveAndRestartEntry,        // TimerAction::SaveAndRestart
  };
  return entries[static_cast<std::size_t>(action)];
}

void firstPictureEntry(Program&) {}

void returnFromSettingsEntry(Program& p) {
  backToConfiguredMode(p);
}

}  // namespace pluvaro
