#pragma once
// The field step of stepFields, prepared once for a run of steps in which the settings, the area
// and the screen's mode and viewport stay as they are: the main loop keeps one through its passes,
// so that a pass costs little more than the moves and dots themselves.
#include <cstdint>
#include <limits>

#include "config/settings.hpp"
#include "generator/field_values.hpp"
#include "generator/generator_state.hpp"
#include "services/machine.hpp"

namespace pluvaro {

// The direction of the next field's move: bit 0 moves right, bit 1 moves down.
inline int nextDirection(RandomGenerator& random) {
  return random.nextTimesFour();
}

// The move of one field with every rule: 16-bit positions whose failed stores keep the old
// value, and the bring-back of a field that went too far beyond an edge.
void moveFieldCarefully(Machine& m, PixelField& field, int direction, int width, int height);

class FieldStepper {
 public:
  FieldStepper(Machine& machine, const Settings& settings, GeneratorState& state)
      : machine_(machine),
        state_(state),
        count_(fieldsInUse(settings.fieldCount)),
        delayHundredths_(settings.delayHundredths),
        plain_(state.width, state.height),
        plainly_(delayHundredths_ <= 0 && machine.screen.isGraphics()) {
    if (plainly_) pen_ = machine.screen.pointPen(state.currentColour);
  }

  // One step of every field, in currentColour.
  void step() {
    if (plainly_) [[likely]]
      stepPlainly();
    else
      stepOneByOne();
  }

 private:
  // Where a coordinate may land in a plain move: not beyond the edge it travels towards, which
  // would bring the field back, and within 16 bits, where its store cannot fail.
  struct Reach {
    int low;
    unsigned span;
    bool holds(int value) const { return static_cast<unsigned>(value - low) <= span; }
  };
  struct PlainMove {
    Reach x[2], y[2];  // index 1: moving right (x), moving down (y)

    PlainMove(int width, int height)
        : x{edgeBehind(), edgeAhead(width)}, y{edgeBehind(), edgeAhead(height)} {}
    static Reach edgeBehind() {
      return {-10, static_cast<unsigned>(std::numeric_limits<std::int16_t>::max() + 10)};
    }
    static Reach edgeAhead(int size) {
      constexpr int lowest = std::numeric_limits<std::int16_t>::min();
      return {lowest, static_cast<unsigned>(size + 10 - lowest)};
    }
    // Moves the field and returns true when the move is a plain one; else leaves it as it was.
    bool apply(PixelField& field, int direction) const {
      const int right = direction & 1, down = direction >> 1;
      const int grain = field.grain;
      const int newX = field.x + (right != 0 ? grain : -grain);
      const int newY = field.y + (down != 0 ? grain : -grain);
      const bool plainX = x[right].holds(newX), plainY = y[down].holds(newY);
      if (!(plainX & plainY)) [[unlikely]]
        return false;
      field.x = static_cast<std::int16_t>(newX);
      field.y = static_cast<std::int16_t>(newY);
      return true;
    }
  };

  // No delay, a graphics mode: the random generator's state and the pen stay in registers
  // through the step and go back to the machine before anything else can look at them: before
  // the host is served at a step boundary, before a careful move (whose failure the error trap
  // handles), and at the end.
  void stepPlainly() {
    Machine& m = machine_;
    const std::int16_t colour = state_.currentColour;
    RandomGenerator random = m.random;
    PointPen& pen = pen_;
    m.screen.recolour(pen, colour);
    PixelField* const first = &state_.pixelFields[1];
    PixelField* const end = first + count_;
    // `next` is the field to move next; the one before it was the last to draw its dot.
    const auto handBack = [&](const PixelField* next) {
      m.random = random;
      if (next != first) m.screen.takeBack(pen, Point{next[-1].x, next[-1].y});
    };
    // Every field moves in a direction of its own, drawn after the previous field's dot; the
    // one drawn after the last dot is dropped.
    int direction = nextDirection(random);
    for (PixelField* field = first; field != end; ++field) {
      m.checkEvents([&] { handBack(field); });
      if (!plain_.apply(*field, direction)) [[unlikely]] {
        handBack(field);
        moveFieldCarefully(m, *field, direction, state_.width, state_.height);
        random = m.random;
        pen = m.screen.pointPen(colour);
      }
      pen.plot(field->x, field->y);
      direction = nextDirection(random);
    }
    handBack(end);
  }
  // Any step, one service call at a time: with the per-field pause, and in text mode, where
  // every dot fails.
  void stepOneByOne();

  Machine& machine_;
  GeneratorState& state_;
  int count_;
  float delayHundredths_;
  PlainMove plain_;
  bool plainly_;
  PointPen pen_;
};

}  // namespace pluvaro
