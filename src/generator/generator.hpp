#pragma once
// The art generator: up to twenty pixel fields that wander over the screen in diagonal steps and
// leave a dot at every place they reach.
#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"

namespace pluvaro {

// Prepares a new picture for the settings: the area, the colour bound, the restart and recolour
// intervals, and the start and grain of every field, drawing random numbers in a fixed order.
// Draws nothing.
void setupGenerator(Machine& machine, const Settings& settings, GeneratorState& state);

// Moves every field one diagonal step in a random direction, brings a field that wandered too
// far beyond an edge back, and draws its dot in currentColour; pauses before each field when a
// delay is set.
void stepFields(Machine& machine, const Settings& settings, GeneratorState& state);

// The colour of the next step: the colours run 1 to colourCount - 1 and start again at 1.
inline void advanceColour(GeneratorState& state) {
  if (++state.currentColour >= state.colourCount) state.currentColour = 1;
}

// Chooses every field's grain anew and starts counting steps from 1 again.
void recolourFields(Machine& machine, const Settings& settings, GeneratorState& state);

}  // namespace pluvaro
