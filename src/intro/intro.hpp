#pragma once
// The title screen shown once at start-up: the program's name, a prompt to press a key, the
// generator's two keys and a motto, beside a small framed window in which five pixel fields draw
// a live preview. The preview borrows the generator's state; start-up loads the configured values
// over it afterwards.
#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"

namespace pluvaro {

// Runs on a cleared mode-12 screen until a key is pressed; every key typed by then is swallowed.
// Returns with the preview's viewport still active.
void showIntro(Machine& machine, Settings& settings, GeneratorState& generator);

}  // namespace pluvaro
