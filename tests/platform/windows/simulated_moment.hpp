#pragma once
// Whether a picture read back from a screenshot of the Windows build is what pluvaro-sim shows
// at about the same moment of the same session, on every pixel. The real host's moments are
// known only roughly (its start-up, the screenshot's own time), so pluvaro-sim's screens are
// searched over a span: every 20 ms for the nearest, then every millisecond (the emulated PC's
// step at the default speed) around it for an exact one.
#include <optional>
#include <string>
#include <vector>

#include "support/xvfb_display.hpp"

namespace pluvaro::testing {

// A session as pluvaro-sim runs it again: its pluvaro.cfg at the start (none: a first start),
// and its options other than --dir, --shot and --until (its keys, its --start and --cost-us).
struct SimulatedSession {
  std::optional<std::string> settings;
  std::vector<std::string> arguments;
};

// Nothing when `picture` (640 x 480, row by row, as laidOutPicture reads it) is pluvaro-sim's
// screen in `session` at a moment from `from` to `to` seconds: equal on every pixel to one of its
// screens a millisecond apart, or, for a screenshot caught while a frame was being painted, each
// pixel as in one of the screens of a stretch of at most 20 ms (a frame period). Otherwise a line
// that says how near the nearest screen came.
std::optional<std::string> notSimulatedBetween(const std::vector<Colour>& picture,
                                               const SimulatedSession& session, double from,
                                               double to);

}  // namespace pluvaro::testing
