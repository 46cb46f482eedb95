#include <cstdint>
#include <limits>

#include "generator/field_stepper.hpp"
#include "generator/field_values.hpp"
#include "generator/generator.hpp"
#include "services/waiting.hpp"

namespace pluvaro {
namespace {

// Positions are 16-bit: a result outside that range fails and the coordinate keeps its value.
void storeCoordinate(Machine& m, std::int16_t& target, int value) {
  if (value >= std::numeric_limits<std::int16_t>::min() &&
      value <= std::numeric_limits<std::int16_t>::max()) [[likely]] {
    target = static_cast<std::int16_t>(value);
  } else {
    m.check(ErrorCode::Overflow);
  }
}

// A field further than 10 pixels beyond an edge in its direction of travel goes back to a fixed
// place. Moving down and to the left it lands 100 pixels further down, below the area, and
// wanders back into sight only by later moves.
void bringBack(Machine& m, PixelField& field, int direction, int width, int height) {
  switch (direction) {
    case 0:
      field.x = 100;
      field.y = 100;
      break;
    case 1:
      storeCoordinate(m, field.x, field.x - 100);
      field.y = 100;
      break;
    case 2:
      field.x = 100;
      storeCoordinate(m, field.y, field.y + 100);
      break;
    default:
      storeCoordinate(m, field.x, width - 100);
      storeCoordinate(m, field.y, height - 100);
      break;
  }
}

}  // namespace

void moveFieldCarefully(Machine& m, PixelField& field, int direction, int width, int height) {
  const bool right = (direction & 1) != 0;
  const bool down = (direction & 2) != 0;
  const int grain = field.grain;
  storeCoordinate(m, field.x, field.x + (right ? grain : -grain));
  storeCoordinate(m, field.y, field.y + (down ? grain : -grain));
  // Both edge tests are formed and the one for the direction of travel kept, without a branch:
  // the direction is random, so a branch on it would be mispredicted half of the time.
  const bool outX = (right & (field.x > width + 10)) | (!right & (field.x < -10));
  const bool outY = (down & (field.y > height + 10)) | (!down & (field.y < -10));
  if (outX | outY) [[unlikely]]
    bringBack(m, field, direction, width, height);
}

void FieldStepper::stepOneByOne() {
  Machine& m = machine_;
  const std::int16_t colour = state_.currentColour;
  int direction = nextDirection(m.random);
  for (int i = 1; i <= count_; ++i) {
    m.checkEvents();
    if (delayHundredths_ > 0) waitClockSeconds(m, static_cast<double>(delayHundredths_) / 100.0);
    PixelField& field = state_.pixelFields[static_cast<std::size_t>(i)];
    moveFieldCarefully(m, field, direction, state_.width, state_.height);
    m.check(m.screen.drawLine(field.x, field.y, field.x, field.y, colour));
    direction = nextDirection(m.random);
  }
}

void stepFields(Machine& machine, const Settings& settings, GeneratorState& state) {
  FieldStepper(machine, settings, state).step();
}

void recolourFields(Machine& machine, const Settings& settings, GeneratorState& state) {
  const int count = fieldsInUse(settings.fieldCount);
  for (int i = 1; i <= count; ++i) {
    machine.checkEvents();
    chooseGrain(machine, settings, state.pixelFields[static_cast<std::size_t>(i)]);
  }
  machine.checkEvents();
  state.stepCount = 1;
}

}  // namespace pluvaro
