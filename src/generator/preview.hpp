#pragma once
// The small live previews of the intro and of the settings screen: a few fields over the whole
// 640 x 480 area that step for a fixed number of passes and then stand still.
#include <cstdint>

#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"

namespace pluvaro {

struct PreviewValues {
  std::int16_t fieldCount;
  std::int16_t width;
  std::int16_t height;
  std::int16_t maxGrain;
  std::int16_t colourCount;
  // The preview steps while its pass counter is below this.
  float passes;
};

// Stores the preview's values in the settings and the generator, one step each, in this order;
// `placeFields` puts the fields at their starts once the area is set. fieldCount and maxGrain
// carry the preview's values from then on.
template <class PlaceFields>
void setUpPreview(Machine& m, Settings& s, GeneratorState& g, const PreviewValues& v,
                  PlaceFields&& placeFields) {
  s.fieldCount = v.fieldCount;
  m.checkEvents();
  g.width = v.width;
  m.checkEvents();
  g.height = v.height;
  m.checkEvents();
  placeFields();
  s.maxGrain = v.maxGrain;
  m.checkEvents();
  g.currentColour = 1;
  m.checkEvents();
  g.colourCount = v.colourCount;
  m.checkEvents();
  g.recolourAfter = v.passes;
  m.checkEvents();
}

}  // namespace pluvaro
