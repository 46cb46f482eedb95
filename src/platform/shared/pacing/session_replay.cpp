/*
 * Walks a recorded session with three cursors, for jumps, cost changes and keys, that move only
 * forward. An event is handed out once, when the host asks at or after its moment, and
 * nextBoundaryNanos looks at the first event still ahead of each cursor to say when the host must
 * ask next.
 */
#include "platform/shared/pacing/session_replay.hpp"

#include <algorithm>
#include <utility>

namespace pluvaro {

SessionReplay::SessionReplay(SessionRecord session, std::uint64_t endNanos)
    : session_(std::move(session)), endNanos_(endNanos) {}

std::optional<ClockJump> SessionReplay::nextJumpDue(std::uint64_t nowNanos) {
  const std::vector<ClockJump>& jumps = session_.jumps();
  if (jumpsMade_ == jumps.size() || jumps[jumpsMade_].atNanos > nowNanos) return std::nullopt;
  return jumps[jumpsMade_++];
}

std::optional<std::uint64_t> SessionReplay::costDue(std::uint64_t nowNanos) {
  const std::vector<CostChange>& changes = session_.costChanges();
  std::optional<std::uint64_t> cost;
  for (; costsChanged_ < changes.size() && changes[costsChanged_].atNanos <= nowNanos;
       ++costsChanged_) {
    // A later change overwrites an earlier one due in the same call; both count as made.
    cost = changes[costsChanged_].costNanos;
  }
  return cost;
}

std::vector<KeyText> SessionReplay::keysDue(std::uint64_t pollNanos) {
  const std::vector<RecordedKey>& keys = session_.keys();
  std::vector<KeyText> due;
  for (; keysTyped_ < keys.size() && keys[keysTyped_].atNanos <= pollNanos; ++keysTyped_) {
    due.push_back(keys[keysTyped_].key);
  }
  return due;
}

std::uint64_t SessionReplay::nextBoundaryNanos(std::uint64_t costNanos) const {
  std::uint64_t next = endNanos_;
  const std::vector<ClockJump>& jumps = session_.jumps();
  if (jumpsMade_ < jumps.size()) next = std::min(next, jumps[jumpsMade_].atNanos);
  const std::vector<CostChange>& changes = session_.costChanges();
  if (costsChanged_ < changes.size()) next = std::min(next, changes[costsChanged_].atNanos);
  const std::vector<RecordedKey>& keys = session_.keys();
  if (keysTyped_ < keys.size()) {
    const std::uint64_t at = keys[keysTyped_].atNanos;
    // A key at 5,000,000 with a cost of 1,000,000 asks for a boundary at 4,000,000. The test keeps
    // the unsigned subtraction from wrapping when the key comes within the first poll.
    next = std::min(next, at > costNanos ? at - costNanos : 0);
  }
  return next;
}

}  // namespace pluvaro
