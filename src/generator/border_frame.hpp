#pragma once
// The optional triple frame around the picture, shown on every other picture start.
#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"

namespace pluvaro {

// A toggle. While borderColour equals savedBorderColour it draws three nested frames in
// borderColour, set in by a 28th of the width and a 20th of the height, leaves the innermost
// viewport active to clip the picture, and sets borderColour to 0. Otherwise it puts
// borderColour back to savedBorderColour and gives the picture the whole screen again.
void drawBorderFrame(Machine& machine, Settings& settings, GeneratorState& state);

}  // namespace pluvaro
