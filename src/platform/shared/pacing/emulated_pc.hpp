#pragma once
// The emulated PC's clock, paced against the wall clock. Each key poll and each clock reading
// costs the speed's emulated time; the emulated clock is never let run ahead of the wall clock
// by more than a frame: once per frame of emulated time (a frame boundary) the host calls
// pace(), which sleeps while the emulated PC is ahead. A machine that cannot keep up runs as
// fast as it can, and a debt beyond `debtCap` is dropped by moving the emulated clock forward
// to the wall clock (a jump) instead of sprinting to catch up.
//
// At the fastest step there is no emulated time: the clock is the wall clock, and frame
// boundaries come after a number of charges that is tuned to about one per millisecond.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/shared/pacing/pc_speed.hpp"
#include "platform/shared/pacing/wall_clock.hpp"
#include "platform/shared/session/session_events.hpp"

namespace pluvaro {

class EmulatedPc {
 public:
  static constexpr std::uint64_t debtCapNanos = 250'000'000;

  EmulatedPc(WallClock& wall, std::uint64_t framePeriodNanos);

  // Emulated time 0 is now.
  void start();

  // Charges one key poll or clock reading; true once a frame boundary has come.
  bool charge() {
    position_ += cost_;
    return position_ >= nextBoundary_;
  }
  // At a frame boundary: waits while ahead of the wall clock, or drops a debt beyond the cap
  // (returned), and sets the next boundary.
  std::optional<ClockJump> pace();
  // At a frame boundary of a run that is not paced (the unseen run up to the picture a session
  // begins at): sets the next boundary, and neither waits nor drops a debt.
  void passUnpaced() { setNextBoundary(); }
  // Pacing starts afresh at the emulated moment that stands now, as if the PC had reached it
  // just now on the wall clock: nothing is owed and nothing is ahead.
  void meetWallClock();
  // The next charge is a frame boundary (the fastest step's waiting loops, which sleep).
  void boundaryAtNextCharge() { nextBoundary_ = position_; }
  // A frame boundary comes at the first charge that reaches `atNanos`, if not before.
  void boundaryBy(std::uint64_t atNanos) {
    if (!speed_.fastest()) nextBoundary_ = std::min(nextBoundary_, atNanos);
  }

  // Emulated nanoseconds since start(); the wall clock's at the fastest step.
  std::uint64_t nowNanos() const;
  // The cost of the next key poll or clock reading (0 at the fastest step).
  std::uint64_t costNanos() const { return speed_.fastest() ? 0 : cost_; }

  // The charges made since the fastest step was entered; 0 at a set speed.
  std::uint64_t chargesAtFastest() const { return speed_.fastest() ? position_ : 0; }

  PcSpeed speed() const { return speed_; }
  void setSpeed(PcSpeed speed);
  // A replayed session's cost, which need not be a step of the speed ladder (the fastest step
  // is replayed at its average cost): the speed becomes the step of that cost when there is
  // one, else the step it was (the default from the fastest).
  void setCostNanos(std::uint64_t costNanos);
  // A replayed clock jump: the emulated clock moves forward by `byNanos` and keeps its distance
  // to the wall clock, as the jump that was recorded did.
  void jumpBy(std::uint64_t byNanos);
  // Whether a debt beyond the cap is dropped; a replay keeps it, so that its picture stays the
  // session's on a machine that cannot keep up.
  void setDropsDebt(bool drops) { dropsDebt_ = drops; }
  void setFramePeriod(std::uint64_t framePeriodNanos) { framePeriod_ = framePeriodNanos; }
  std::uint64_t framePeriodNanos() const { return framePeriod_; }

  // Key polls and clock readings per millisecond of wall time over the last second or so;
  // 0 before the first second has passed.
  double reachedPassesPerMillisecond() const { return reached_; }

 private:
  void setNextBoundary();
  void countCharges(std::uint64_t wallNow);

  WallClock& wall_;
  std::uint64_t framePeriod_;
  PcSpeed speed_;
  // Paced: the emulated time. Fastest: a count of charges.
  std::uint64_t position_ = 0;
  std::uint64_t cost_ = defaultCostNanos;
  bool dropsDebt_ = true;
  std::uint64_t nextBoundary_ = 0;
  // The wall clock's reading at emulated time 0 (moved at every change of speed, so that the
  // emulated clock goes on from where it was). Unsigned arithmetic wraps: an emulated clock
  // ahead of the wall clock's own count has an origin below 0, held as its remainder, and every
  // difference taken from it is still exact.
  std::uint64_t wallOrigin_ = 0;
  // The fastest step's charges per frame boundary.
  std::uint64_t chargesPerBoundary_ = 1024;
  std::uint64_t lastBoundaryWall_ = 0;
  std::uint64_t positionAtLastBoundary_ = 0;
  // The speed measured over the current second: charges and its start on the wall clock.
  std::uint64_t chargesThisSecond_ = 0;
  std::uint64_t secondStartWall_ = 0;
  double reached_ = 0;
};

}  // namespace pluvaro
