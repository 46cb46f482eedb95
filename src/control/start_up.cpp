#include "control/start_up.hpp"

#include "config/config_file.hpp"
#include "intro/intro.hpp"

namespace pluvaro {

void startUp(Program& p) {
  Machine& m = p.machine;
  Settings& settings = p.config.settings;

  m.trap.inForce = ErrorTrap::WriteDefaults;
  m.step(probeConfigFile());  // a missing file is written with the defaults by the trap
  ConfigFile file;
  m.step(openConfigFile(file));
  // The intro needs its flag and the border colour for its preview's frame.
  loadRecord(m, file, p.config, 6);
  m.checkEvents();
  loadRecord(m, file, p.config, 7);
  m.checkEvents();
  if (flagIsOn(settings.introFlag)) {
    m.trap.inForce = ErrorTrap::VideoMessage;
    m.step(m.screen.setScreenMode(12));
    m.step(m.screen.clearScreen());
    showIntro(m, settings, p.generator);
    m.checkEvents();
    m.step(m.screen.resetViewport());
    m.step(m.screen.clearScreen());
  }
  m.trap.inForce = ErrorTrap::IgnoreErrors;
  // Records 2 and 3 come after the intro, whose preview borrows fieldCount and maxGrain.
  for (const int record : {1, 2, 3, 4, 5}) {
    loadRecord(m, file, p.config, record);
    m.checkEvents();
  }
  closeConfigFile(file);
  m.checkEvents();
  m.step(m.screen.setScreenMode(settings.screenMode));
  p.generator.savedBorderColour = settings.borderColour;
  m.checkEvents();
  p.started = 0;
  m.checkEvents();
}

}  // namespace pluvaro
