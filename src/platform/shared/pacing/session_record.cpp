/*
 * Appends what a session does to one bounded set of events. Each append first passes
 * roomForOneMore, which counts keys, cost changes and jumps together; once that fails, the record
 * holds no events until start runs again. Two values are filled in later: a key's moment by
 * stampKeys, the fastest step's cost by settleFastest.
 */
#include "platform/shared/pacing/session_record.hpp"

#include <algorithm>

#include "platform/shared/pacing/pc_speed.hpp"

namespace pluvaro {

void SessionRecord::start(std::uint64_t startOfDayMicros, std::uint64_t costNanos) {
  startOfDayMicros_ = startOfDayMicros;
  startCostNanos_ = costNanos;
  events_.keys.clear();
  unstampedKeys_ = 0;
  events_.costChanges.clear();
  events_.jumps.clear();
  fastestFrom_.reset();
  complete_ = true;
}

bool SessionRecord::roomForOneMore() {
  if (!complete_) return false;
  const std::size_t held = events_.keys.size() + events_.costChanges.size() + events_.jumps.size();
  if (held < maxEvents) return true;
  complete_ = false;
  // What was kept is of no use any more.
  events_ = {};
  unstampedKeys_ = 0;
  return false;
}

void SessionRecord::addKey(KeyText key) {
  if (!roomForOneMore()) return;
  events_.keys.push_back({0, key});
  ++unstampedKeys_;
}

void SessionRecord::stampKeys(std::uint64_t atNanos) {
  for (std::size_t i = events_.keys.size() - unstampedKeys_; i < events_.keys.size(); ++i) {
    events_.keys[i].atNanos = atNanos;
  }
  unstampedKeys_ = 0;
}

void SessionRecord::addCostChange(CostChange change) {
  if (change.costNanos == 0 && !fastestFrom_) fastestFrom_ = change.atNanos;
  // Replacing the last change needs no room, so it cannot end a record that is exactly full.
  if (!events_.costChanges.empty() && events_.costChanges.back().atNanos == change.atNanos) {
    events_.costChanges.back() = change;
    return;
  }
  if (roomForOneMore()) events_.costChanges.push_back(change);
}

// Must run before the next addCostChange, since it looks at the last change alone. The average is
// rounded to the nearest: 1000 ns over 300 charges give (1000 + 150) / 300 = 3.
void SessionRecord::settleFastest(std::uint64_t nowNanos, std::uint64_t charges) {
  if (events_.costChanges.empty() || events_.costChanges.back().costNanos != 0) return;
  CostChange& fastest = events_.costChanges.back();
  const std::uint64_t elapsed = nowNanos > fastest.atNanos ? nowNanos - fastest.atNanos : 0;
  const std::uint64_t count = std::max<std::uint64_t>(charges, 1);
  fastest.costNanos = std::max((elapsed + count / 2) / count, quickestPassNanos);
}

void SessionRecord::addJump(ClockJump jump) {
  if (roomForOneMore()) events_.jumps.push_back(jump);
}

}  // namespace pluvaro
