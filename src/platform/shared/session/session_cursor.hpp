#pragma once
// How far a session's events have been made, and which are due now: the one walk over them that
// both the simulated PC and a replay on a paced host make, so that a replay meets each event at
// the moment at which pluvaro-sim makes it.
//
// At a moment, the cost changes due by then take effect (the last of them holds), the keys due
// by the moment of a poll are received by that poll in the order typed, and the jumps due are
// made one by one, each moving the clock before the next is asked for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/shared/session/session_events.hpp"

namespace pluvaro {

class SessionCursor {
 public:
  // Puts each kind in time order, keeping the order of equal times.
  explicit SessionCursor(SessionEvents events);

  // The cost from `nowNanos` on when a change is due by then (the last of those due).
  std::optional<std::uint64_t> costDue(std::uint64_t nowNanos) {
    std::optional<std::uint64_t> cost;
    for (; costsChanged_ < events_.costChanges.size() &&
           events_.costChanges[costsChanged_].atNanos <= nowNanos;
         ++costsChanged_) {
      cost = events_.costChanges[costsChanged_].costNanos;
    }
    return cost;
  }
  // The keys received by the poll at `pollNanos`, in the order typed.
  std::span<const TimedKey> keysDue(std::uint64_t pollNanos) {
    const std::size_t first = keysTyped_;
    while (keysTyped_ < events_.keys.size() && events_.keys[keysTyped_].atNanos <= pollNanos) {
      ++keysTyped_;
    }
    return std::span(events_.keys).subspan(first, keysTyped_ - first);
  }
  // The next jump due at `nowNanos`; each jump moves the clock, so ask again after it.
  std::optional<ClockJump> jumpDue(std::uint64_t nowNanos) {
    if (jumpsMade_ == events_.jumps.size() || events_.jumps[jumpsMade_].atNanos > nowNanos) {
      return std::nullopt;
    }
    return events_.jumps[jumpsMade_++];
  }
  // The moment by which the next event wants a frame boundary, with `pollCostNanos` per poll: a
  // jump's or a change's own moment, and one poll before a key's, so that the poll that first
  // reaches the key's moment receives it. UINT64_MAX when every event has been made.
  std::uint64_t nextBoundaryNanos(std::uint64_t pollCostNanos) const;

 private:
  SessionEvents events_;
  std::size_t keysTyped_ = 0, costsChanged_ = 0, jumpsMade_ = 0;
};

}  // namespace pluvaro
