#pragma once
// The settings screen "Instellingen", opened by F1 while a picture runs: a form for the seven
// settings with a one-field live preview behind it.
#include <cstdint>

#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"

namespace pluvaro {

// Returns only after Esc, once the settings have been saved. When the idle time-out falls due,
// Machine::checkEvents abandons the screen by throwing TimerDelivery: with RestartWithoutSaving
// when no key was handled, SaveAndRestart after one was. `started` is set to 0, so the picture
// that follows begins without holding the previous one.
void editSettings(Machine& machine, Configuration& config, GeneratorState& generator,
                  std::int16_t& started);

}  // namespace pluvaro
