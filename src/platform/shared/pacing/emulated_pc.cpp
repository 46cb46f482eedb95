/*
 * Paces an emulated clock against the wall clock. At ordinary speeds position_ is the emulated
 * time and wallOrigin_ the wall moment matching its zero, so comparing position_ with the elapsed
 * wall time tells whether to sleep; at the fastest speed the wall clock supplies the time and
 * position_ measures charges. Code that shifts position_ shifts positionAtLastBoundary_ too, so
 * that the shift is not counted as charges.
 */
#include "platform/shared/pacing/emulated_pc.hpp"

#include <algorithm>

#include "services/clock_units.hpp"

namespace pluvaro {
namespace {

// The fastest step looks in at the host about this often.
constexpr std::uint64_t fastestBoundaryNanos = 1'000'000;
constexpr std::uint64_t maxChargesPerBoundary = std::uint64_t{1} << 24;

}  // namespace

EmulatedPc::EmulatedPc(WallClock& wall, std::uint64_t framePeriodNanos)
    : wall_(wall), framePeriod_(framePeriodNanos) {}

void EmulatedPc::start() {
  wallOrigin_ = wall_.nowNanos();
  lastBoundaryWall_ = secondStartWall_ = wallOrigin_;
  position_ = positionAtLastBoundary_ = 0;
  chargesThisSecond_ = 0;
  reached_ = 0;
  // setSpeed takes the cost from the speed's step, which would lose a cost from setCostNanos that
  // matches no step.
  const std::uint64_t cost = cost_;
  setSpeed(speed_);
  if (!speed_.fastest()) cost_ = cost;
}

void EmulatedPc::setCostNanos(std::uint64_t costNanos) {
  PcSpeed speed = speed_.fastest() ? PcSpeed{} : speed_;
  // A cost that no step has keeps the current speed, or the default one in place of the fastest,
  // and is then set on its own.
  for (int step = PcSpeed::slowestStep; step < PcSpeed::fastestStep; ++step) {
    if (PcSpeed::atStep(step).costNanos() == costNanos) speed = PcSpeed::atStep(step);
  }
  setSpeed(speed);
  // At least 1, because countCharges divides by it.
  cost_ = std::max<std::uint64_t>(costNanos, 1);
}

void EmulatedPc::jumpBy(std::uint64_t byNanos) {
  if (speed_.fastest()) return;
  position_ += byNanos;
  positionAtLastBoundary_ = position_;
  // Moving the origin back by the same amount keeps pace from sleeping through the jump; the
  // minimum stops the unsigned value from wrapping below zero.
  wallOrigin_ -= std::min(byNanos, wallOrigin_);
  setNextBoundary();
}

std::uint64_t EmulatedPc::nowNanos() const {
  if (!speed_.fastest()) return position_;
  return wall_.nowNanos() - wallOrigin_;
}

void EmulatedPc::setSpeed(PcSpeed speed) {
  // Read before speed_ changes, because the old speed decides which clock nowNanos uses.
  const std::uint64_t now = nowNanos();
  const std::uint64_t wallNow = wall_.nowNanos();
  // The speed reached is measured afresh at the new speed.
  chargesThisSecond_ = 0;
  secondStartWall_ = wallNow;
  reached_ = 0;
  speed_ = speed;
  // The emulated clock goes on from where it stood, so that it never goes back.
  wallOrigin_ = wallNow - now;
  position_ = speed_.fastest() ? 0 : now;
  cost_ = speed_.fastest() ? 1 : speed_.costNanos();
  positionAtLastBoundary_ = position_;
  setNextBoundary();
}

void EmulatedPc::meetWallClock() {
  const std::uint64_t wallNow = wall_.nowNanos();
  // At a paced speed this forgets any lead or debt without moving the emulated clock.
  wallOrigin_ = wallNow - position_;
  lastBoundaryWall_ = secondStartWall_ = wallNow;
  positionAtLastBoundary_ = position_;
  chargesThisSecond_ = 0;
  reached_ = 0;
  setNextBoundary();
}

void EmulatedPc::setNextBoundary() {
  nextBoundary_ = position_ + (speed_.fastest() ? chargesPerBoundary_ : framePeriod_);
}

void EmulatedPc::countCharges(std::uint64_t wallNow) {
  chargesThisSecond_ += (position_ - positionAtLastBoundary_) / cost_;
  positionAtLastBoundary_ = position_;
  const std::uint64_t elapsed = wallNow - secondStartWall_;
  if (elapsed >= nanosPerSecond) {
    // In thousands of charges a second: 500,000 charges in 1,000,000,000 ns give 500.
    reached_ = static_cast<double>(chargesThisSecond_) * 1e6 / static_cast<double>(elapsed);
    chargesThisSecond_ = 0;
    secondStartWall_ = wallNow;
  }
}

std::optional<ClockJump> EmulatedPc::pace() {
  const std::uint64_t wallNow = wall_.nowNanos();
  // Counted before a dropped debt moves position_, so only time really run enters the measure.
  countCharges(wallNow);
  std::optional<ClockJump> jump;
  if (speed_.fastest()) {
    // Keep the boundaries about a millisecond of wall time apart.
    const std::uint64_t interval = wallNow - lastBoundaryWall_;
    // Doubling under 0.5 ms and halving over 2 ms leaves a gap between: at a steady rate a doubled
    // interval stays under 1 ms, so the size does not swing back and forth.
    if (interval < fastestBoundaryNanos / 2 && chargesPerBoundary_ < maxChargesPerBoundary) {
      chargesPerBoundary_ *= 2;
    } else if (interval > fastestBoundaryNanos * 2 && chargesPerBoundary_ > 1) {
      chargesPerBoundary_ /= 2;
    }
  } else {
    const std::uint64_t wallElapsed = wallNow - wallOrigin_;
    if (position_ > wallElapsed) {
      // With position_ at 50 ms and 30 ms elapsed, it sleeps 20 ms; a debt within the cap brings
      // no sleep, so the emulation can catch up.
      wall_.sleepForNanos(position_ - wallElapsed);
    } else if (dropsDebt_ && wallElapsed - position_ > debtCapNanos) {
      // Built before position_ moves: position 400 and 1000 elapsed, with a cap below 600, give a
      // jump from 400 by 600.
      jump = ClockJump{position_, wallElapsed - position_};
      position_ = wallElapsed;
      positionAtLastBoundary_ = position_;
    }
  }
  lastBoundaryWall_ = wallNow;
  setNextBoundary();
  return jump;
}

}  // namespace pluvaro
