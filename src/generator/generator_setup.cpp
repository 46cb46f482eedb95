#include <array>
#include <cmath>
#include <cstdint>

#include "generator/field_values.hpp"
#include "generator/generator.hpp"
#include "services/screen_modes.hpp"

namespace pluvaro {
namespace {

// The colour bound and the bases of the restart interval for one screen mode; the area is the
// mode's own. The restart interval grows with the area and shrinks with the number of fields and
// their grain.
struct ModeValues {
  std::int16_t colourCount;
  std::int16_t restartBaseOneField;
  std::int16_t restartBaseSeveralFields;
};

constexpr std::int16_t firstMode = 7;
constexpr std::int16_t lastMode = 13;
constexpr std::array<ModeValues, lastMode - firstMode + 1> modeValues{{
    {15, 200, 100},   // 7
    {15, 200, 200},   // 8
    {15, 300, 200},   // 9
    {1, 300, 200},    // 10: monochrome, the colour stays 1
    {1, 400, 300},    // 11: two colours, the colour stays 1
    {15, 500, 400},   // 12
    {103, 200, 100},  // 13
}};

// A recolour interval of this many steps is divided by the largest grain.
constexpr double recolourBase = 500;

Checked<double> squareRoot(double value) {
  if (value < 0) return Checked<double>::failure(ErrorCode::IllegalFunctionCall);
  return {std::sqrt(value)};
}

Checked<double> quotient(double dividend, double divisor) {
  if (divisor == 0) return Checked<double>::failure(ErrorCode::DivisionByZero);
  return {dividend / divisor};
}

// A screen mode without values of its own leaves those of the previous picture.
void setModeValues(Machine& m, const Settings& s, GeneratorState& g) {
  if (s.screenMode < firstMode || s.screenMode > lastMode) return;
  const ModeValues& values = modeValues[static_cast<std::size_t>(s.screenMode - firstMode)];
  const ModeEntry& area = *findScreenMode(s.screenMode);
  g.width = area.pixelWidth;
  m.checkEvents();
  g.height = area.pixelHeight;
  m.checkEvents();
  g.colourCount = values.colourCount;
  m.checkEvents();
  const double restartBase =
      s.fieldCount == 1 ? values.restartBaseOneField : values.restartBaseSeveralFields;
  std::int16_t grainDivisor = 0;
  const Checked<double> root = squareRoot(s.maxGrain);
  if (m.check(root)) m.store(roundToInteger(floorValue(2 * root.value)), grainDivisor);
  m.checkEvents();
  const Checked<double> seconds = quotient(restartBase, grainDivisor);
  if (m.check(seconds)) m.store(roundToInteger(floorValue(seconds.value)), g.restartInterval);
  m.checkEvents();
}

void setRecolourInterval(Machine& m, const Settings& s, GeneratorState& g) {
  const Checked<double> steps = quotient(recolourBase, s.maxGrain);
  if (m.check(steps)) g.recolourAfter = static_cast<float>(floorValue(steps.value));
  m.checkEvents();
}

// Field 1 starts in the middle of the area; the others at random places in it.
void placeFields(Machine& m, const Settings& s, GeneratorState& g) {
  PixelField& first = g.pixelFields[1];
  m.stepStore(roundToInteger(floorValue(g.width / 2.0)), first.x);
  m.stepStore(roundToInteger(floorValue(g.height / 2.0)), first.y);
  const int count = fieldsInUse(s.fieldCount);
  for (int i = 1; i <= count; ++i) {
    PixelField& field = g.pixelFields[static_cast<std::size_t>(i)];
    if (i > 1) {
      m.stepStore(roundToInteger(randomBelow(m, g.width)), field.x);
      m.stepStore(roundToInteger(randomBelow(m, g.height)), field.y);
    }
    chooseGrain(m, s, field);
    m.checkEvents();
  }
}

}  // namespace

void setupGenerator(Machine& machine, const Settings& settings, GeneratorState& state) {
  setModeValues(machine, settings, state);
  setRecolourInterval(machine, settings, state);
  placeFields(machine, settings, state);
}

}  // namespace pluvaro
