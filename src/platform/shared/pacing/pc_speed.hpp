#pragma once
// How fast the emulated PC runs: the emulated time that each key poll and each clock reading
// costs. The program has no pacing of its own (its main loop takes one step per key poll), so
// this cost alone decides how dense a picture grows in a given time; pluvaro-sim's default cost
// is the same, so that a window and the simulated PC show pictures of the same density.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/shared/session/session_events.hpp"

namespace pluvaro {

// A rung of the speed ladder: from an eighth of the default to 64 times it, doubling at each
// step, and one step beyond in which the PC runs as fast as the machine allows.
class PcSpeed {
 public:
  static constexpr int slowestStep = -3, defaultStep = 0, fastestStep = 7;

  constexpr PcSpeed() = default;
  static constexpr PcSpeed atStep(int step) {
    PcSpeed speed;
    speed.step_ = step < slowestStep ? slowestStep : step > fastestStep ? fastestStep : step;
    return speed;
  }

  constexpr int step() const { return step_; }
  constexpr bool fastest() const { return step_ == fastestStep; }
  // Emulated nanoseconds per key poll or clock reading; 0 at the fastest step.
  constexpr std::uint64_t costNanos() const {
    if (fastest()) return 0;
    return step_ >= 0 ? defaultCostNanos >> step_ : defaultCostNanos << -step_;
  }
  constexpr PcSpeed slower() const { return atStep(step_ - 1); }
  constexpr PcSpeed faster() const { return atStep(step_ + 1); }
  // "1 pass/ms", "0.125 pass/ms", "64 pass/ms", "fastest".
  std::string text() const;
  // The speed as a multiple of the default, the way a command line names it: "1/8", "1/4",
  // "1/2", "1", "2", ... "64", or "fastest". Nothing for any other text.
  static std::optional<PcSpeed> parse(std::string_view text);

  friend constexpr bool operator==(PcSpeed, PcSpeed) = default;

 private:
  int step_ = defaultStep;
};

// The rungs of the ladder as the command lines take them (PcSpeed::parse), for their messages.
inline constexpr std::string_view pcSpeedChoices = "1/8, 1/4, 1/2, 1, 2, ... 64, fastest";

// The costs a session records lie between these two: the slowest step's, and the average
// duration of a pass at the fastest step (SessionRecord::settleFastest), which no machine brings
// below quickestPassNanos. A pass (a key poll, a field's step and its dot) takes about 8 ns on a
// desktop of today with one field (bench/presentation_cost), more in the web page.
inline constexpr std::uint64_t quickestPassNanos = 2;
inline constexpr std::uint64_t slowestCostNanos = PcSpeed::atStep(PcSpeed::slowestStep).costNanos();

// A measured speed in passes (key polls or clock readings) per millisecond, e.g. "23.4".
std::string passesPerMillisecondText(double passesPerMillisecond);

}  // namespace pluvaro
