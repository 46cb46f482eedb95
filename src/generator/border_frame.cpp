#include "generator/border_frame.hpp"

#include <array>
#include <cstdint>

#include "services/numbers.hpp"

namespace pluvaro {
namespace {

// How far each frame's viewport lies outside the margins: outer, middle, inner. Each outline
// lies one pixel outside its viewport, so the three outlines form a band three pixels wide.
constexpr std::array<int, 3> frameOffsets{2, 1, 0};

void drawFrame(Machine& m, const Settings& s, const GeneratorState& g, int offset) {
  // The margins are exact quotients; only the corners are rounded, halves to even.
  const double mx = g.width / 28.0;
  const double my = g.height / 20.0;
  const std::array<Checked<std::int16_t>, 4> corner{
      roundToInteger(mx - offset), roundToInteger(my - offset),
      roundToInteger(g.width - mx + offset), roundToInteger(g.height - my + offset)};
  for (const auto& c : corner) {
    if (!m.check(c)) return;
  }
  m.check(m.screen.setViewport(corner[0].value, corner[1].value, corner[2].value, corner[3].value,
                               0, s.borderColour, CoordinateMode::Absolute));
}

}  // namespace

void drawBorderFrame(Machine& machine, Settings& settings, GeneratorState& state) {
  if (settings.borderColour == state.savedBorderColour) {
    for (int offset : frameOffsets) {
      drawFrame(machine, settings, state, offset);
      machine.checkEvents();
    }
    // While the frame is shown the border colour holds 0, so that the next call removes it.
    settings.borderColour = 0;
  } else {
    settings.borderColour = state.savedBorderColour;
    machine.checkEvents();
    machine.check(machine.screen.resetViewport());
  }
}

}  // namespace pluvaro
