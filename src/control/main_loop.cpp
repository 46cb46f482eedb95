#include "control/main_loop.hpp"

#include "generator/field_stepper.hpp"
#include "generator/generator.hpp"
#include "settings_screen/settings_screen.hpp"

namespace pluvaro {

void runMainLoop(Program& p) {
  Machine& m = p.machine;
  GeneratorState& g = p.generator;
  // Through the passes the settings, the area and the screen's mode and viewport stay as they
  // are: F1 leaves the loop before the settings screen changes them.
  FieldStepper fields(m, p.config.settings, g);
  // Only a key poll or a clock reading raises the attention that a step boundary tests, so the
  // boundaries after the colour step, the key tests and the step count would find nothing that
  // the one after the field step did not: it stands for them. Nothing between them draws, takes a
  // random number or writes a file.
  for (;;) {
    const KeyText key = m.pollKey();
    m.checkEvents();
    if (g.stepCount > g.recolourAfter) [[unlikely]] {
      recolourFields(m, p.config.settings, g);
      m.checkEvents();
    }
    fields.step();
    m.checkEvents();
    advanceColour(g);
    if (key == keys::F1) {
      editSettings(m, p.config, g, p.started);
      return;
    }
    if (key == keys::Esc) leaveProgram(p);
    g.stepCount += 1;
  }
}

// Leaving is final: its operations are not steps, so the timer event is never delivered here.
void leaveProgram(Program& p) {
  Machine& m = p.machine;
  m.check(m.screen.setScreenMode(0));
  m.check(m.screen.clearScreen());
  m.check(m.screen.setColour(15, 1));
  throw ProgramEnd{0, {}};
}

}  // namespace pluvaro
