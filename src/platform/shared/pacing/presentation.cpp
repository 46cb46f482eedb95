/*
 * Decides from a snapshot of facts whether a frame is to be shown; no state is kept between calls.
 */
#include "platform/shared/pacing/presentation.hpp"

#include <algorithm>

namespace pluvaro {

bool presentationDue(const PresentationFacts& facts) {
  if (!facts.visible) return false;
  const bool changed =
      facts.screenVersion != facts.presentedVersion || facts.redrawAsked || facts.blinkPhaseChanged;
  if (!changed) return false;
  return !facts.presentedBefore ||
         facts.nowNanos - facts.lastPresentedNanos >= facts.minimumIntervalNanos;
}

std::uint64_t minimumPresentInterval(std::uint64_t framePeriodNanos, bool fastest,
                                     std::uint64_t deviceMinimumNanos) {
  // With a frame of 16,000,000 ns a paced PC waits 12,000,000 ns, unless the device's own minimum
  // is longer.
  const std::uint64_t pacing = fastest ? framePeriodNanos : framePeriodNanos * 3 / 4;
  return std::max(pacing, deviceMinimumNanos);
}

}  // namespace pluvaro
