#pragma once
// A program set up as after a restart, ready for its main loop to draw: mode 12, `fields`
// fields of grain 2, no border, failures ignored, the colour cycle at its start.
#include <cstdint>

#include "control/program.hpp"
#include "generator/generator.hpp"

namespace pluvaro {

inline void prepareDrawing(Program& program, std::int16_t fields) {
  Settings& settings = program.config.settings;
  settings.screenMode = 12;
  settings.fieldCount = fields;
  settings.maxGrain = 2;
  settings.borderFlag = {'N', ' ', ' '};
  program.machine.trap.inForce = ErrorTrap::IgnoreErrors;
  (void)program.machine.screen.setScreenMode(12);
  setupGenerator(program.machine, settings, program.generator);
  program.generator.currentColour = 1;
  program.generator.stepCount = 1;
}

}  // namespace pluvaro
