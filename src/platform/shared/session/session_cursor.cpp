/*
 * Sorts the events once on construction and reports the earliest moment that an unmade event
 * needs, judging by the counters that costDue, keysDue and jumpDue advance.
 */
#include "platform/shared/session/session_cursor.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace pluvaro {

SessionCursor::SessionCursor(SessionEvents events) : events_(inTimeOrder(std::move(events))) {}

std::uint64_t SessionCursor::nextBoundaryNanos(std::uint64_t pollCostNanos) const {
  std::uint64_t next = std::numeric_limits<std::uint64_t>::max();
  if (jumpsMade_ < events_.jumps.size()) next = std::min(next, events_.jumps[jumpsMade_].atNanos);
  if (costsChanged_ < events_.costChanges.size()) {
    next = std::min(next, events_.costChanges[costsChanged_].atNanos);
  }
  if (keysTyped_ < events_.keys.size()) {
    const std::uint64_t at = events_.keys[keysTyped_].atNanos;
    // A key at 600 with polls of 1000 gives 0, as the unsigned subtraction would wrap.
    next = std::min(next, at > pollCostNanos ? at - pollCostNanos : 0);
  }
  return next;
}

}  // namespace pluvaro
