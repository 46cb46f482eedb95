#pragma once
// A recorded session played again on a paced host (the web page's replay links): its keys, its
// changes of speed and its clock jumps come at the emulated moments at which pluvaro-sim's
// script makes them (the one SessionCursor that both walk), so that the screen at each moment is
// the one pluvaro-sim shows then, up to the end of the replay, where the run stops.
//
// The host makes them at its frame boundaries, and asks for a boundary at each event's moment
// (nextBoundaryNanos): at the first charge that reaches a jump's or a change's moment, and one
// poll before a key's, so that the poll that first reaches the key's moment receives it, as in
// pluvaro-sim.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/shared/pacing/session_record.hpp"
#include "platform/shared/session/session_cursor.hpp"

namespace pluvaro {

class SessionReplay {
 public:
  SessionReplay(const SessionRecord& session, std::uint64_t endNanos);

  // The time of day and the cost of a poll at the start of the session.
  std::uint64_t startOfDayMicros() const { return startOfDayMicros_; }
  std::uint64_t startCostNanos() const { return startCostNanos_; }
  std::uint64_t endNanos() const { return endNanos_; }

  // The jumps due at `nowNanos`, in order; each jump moves the clock, so ask again after it.
  std::optional<ClockJump> nextJumpDue(std::uint64_t nowNanos) { return due_.jumpDue(nowNanos); }
  // The cost from `nowNanos` on when a change is due by then (the last of those due).
  std::optional<std::uint64_t> costDue(std::uint64_t nowNanos) { return due_.costDue(nowNanos); }
  // The keys received by the poll at `pollNanos`, in the order typed.
  std::span<const TimedKey> keysDue(std::uint64_t pollNanos) { return due_.keysDue(pollNanos); }
  // Whether the replay has reached its end.
  bool ended(std::uint64_t nowNanos) const { return nowNanos >= endNanos_; }
  // The emulated moment by which the next frame boundary must come, with `costNanos` per poll.
  std::uint64_t nextBoundaryNanos(std::uint64_t costNanos) const {
    return std::min(endNanos_, due_.nextBoundaryNanos(costNanos));
  }

 private:
  std::uint64_t startOfDayMicros_, startCostNanos_, endNanos_;
  SessionCursor due_;
};

}  // namespace pluvaro
