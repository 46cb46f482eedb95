#pragma once
// When the paced host presents the screen: a pure decision over what was last presented and
// what stands now, so that its rules read (and are tested) as a table.
#include <cstdint>

namespace pluvaro {

struct PresentationFacts {
  std::uint64_t screenVersion = 0;     // Screen::version() now
  std::uint64_t presentedVersion = 0;  // ... at the last frame presented
  bool presentedBefore = false;        // whether any frame was presented yet
  bool blinkPhaseChanged = false;      // mode 10's blinking colour turned since the last frame
  bool redrawAsked = false;            // by the device, a command, or a status to show
  bool visible = true;                 // a frame presented now could be seen
  std::uint64_t nowNanos = 0;          // the wall clock now
  std::uint64_t lastPresentedNanos = 0;
  std::uint64_t minimumIntervalNanos = 0;  // since the last frame
};

// Whether to present now: the device can be seen, something is to be shown (the screen
// changed, the blinking colour turned, or a redraw was asked), and the minimum interval since
// the last frame has passed. What is not presented now stays due.
bool presentationDue(const PresentationFacts& facts);

// The minimum interval between frames on a PC of `framePeriodNanos`: a paced PC's boundaries
// fall about one frame apart, so one that comes a little early still presents rather than
// skipping every other frame; the fastest step's come far more often and wait a whole frame.
// A device may ask for longer (`deviceMinimumNanos`).
std::uint64_t minimumPresentInterval(std::uint64_t framePeriodNanos, bool fastest,
                                     std::uint64_t deviceMinimumNanos);

}  // namespace pluvaro
