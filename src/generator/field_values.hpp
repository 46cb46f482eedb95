#pragma once
// Values that setting up a picture and re-choosing the grains compute alike.
#include <algorithm>
#include <cstdint>

#include "config/settings.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"
#include "services/numbers.hpp"

namespace pluvaro {

// The mode whose fields all keep the largest grain and draw no random number for it.
inline constexpr std::int16_t fixedGrainMode = 13;

// The entries of pixelFields that a field count uses: a configuration file edited by hand can
// hold a count above the table's 20 entries, and a count of 0 or less uses none.
inline int fieldsInUse(std::int16_t fieldCount) {
  return std::clamp<int>(fieldCount, 0, GeneratorState::maxFields);
}

// floor(r * k) with the next random number r, formed in double precision.
inline double randomBelow(Machine& machine, std::int16_t k) {
  return floorValue(static_cast<double>(machine.random.nextRandom()) * k);
}

// A field's grain: maxGrain in the fixed-grain mode, else 1 to maxGrain by the next random number.
inline void chooseGrain(Machine& machine, const Settings& settings, PixelField& field) {
  if (settings.screenMode == fixedGrainMode) {
    field.grain = settings.maxGrain;
  } else {
    machine.store(roundToInteger(randomBelow(machine, settings.maxGrain) + 1), field.grain);
  }
}

}  // namespace pluvaro
