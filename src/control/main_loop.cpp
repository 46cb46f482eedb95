#include "control/main_loop.hpp"

#include "generator/generator.hpp"
#include "settings_screen/settings_screen.hpp"

namespace pluvaro {

void runMainLoop(Program& p) {
  Machine& m = p.machine;
  GeneratorState& g = p.generator;
  for (;;) {
    const KeyText key = m.pollKey();
    m.checkEvents();
    if (g.stepCount > g.recolourAfter) recolourFields(m, p.config.settings, g);
    m.checkEvents();
    stepFields(m, p.config.settings, g);
    m.checkEvents();
    advanceColour(g);
    m.checkEvents();
    if (key == keys::F1) {
      editSettings(m, p.config, g, p.started);
      return;
    }
    if (key == keys::Esc) leaveProgram(p);
    g.stepCount += 1;
    m.checkEvents();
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
