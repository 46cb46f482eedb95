#include "control/error_traps.hpp"

#include <array>
#include <string_view>

#include "config/config_file.hpp"

namespace pluvaro {

void ProgramTrapActions::writeDefaultSettings() {
  pluvaro::writeDefaultSettings(program_.machine, program_.config);
}

// The display cannot show the intro's 640 x 480 screen in colour: say so in text mode and end.
// The message is final: its operations are not steps, so the timer event is never delivered here.
void ProgramTrapActions::showVideoMessage() {
  static constexpr std::array<std::string_view, 4> lines = {
      "Je videokaart heeft niet genoeg geheugen om een grafische",
      "resolutie van 640 x 480 pixels [kleur] weer te geven.",
      "[minimale vereiste is 256 Kb].",
      "Helaas...",
  };
  Machine& m = program_.machine;
  m.check(m.screen.setScreenMode(0));
  m.check(m.screen.clearScreen());
  m.check(m.screen.setColour(11));
  std::int16_t row = 3;
  for (const std::string_view line : lines) {
    m.check(m.screen.locate(row++, 8));
    m.check(m.screen.printText(line, true));
  }
  throw ProgramEnd{0, {}};
}

}  // namespace pluvaro
