#include "platform/shared/pacing/session_record.hpp"

#include <algorithm>

#include "platform/shared/pacing/pc_speed.hpp"

namespace pluvaro {

void SessionRecord::start(std::uint64_t startOfDayMicros, std::uint64_t costNanos) {
  startOfDayMicros_ = startOfDayMicros;
  startCostNanos_ = costNanos;
  keys_.clear();
  unstampedKeys_ = 0;
  costChanges_.clear();
  jumps_.clear();
  fastestFrom_.reset();
  complete_ = true;
}

bool SessionRecord::roomForOneMore() {
  if (!complete_) return false;
  if (keys_.size() + costChanges_.size() + jumps_.size() < maxEvents) return true;
  complete_ = false;
  // What was kept is of no use any more.
  keys_ = {};
  costChanges_ = {};
  jumps_ = {};
  unstampedKeys_ = 0;
  return false;
}

void SessionRecord::keyTyped(KeyText key) {
  if (!roomForOneMore()) return;
  keys_.push_back({0, key});
  ++unstampedKeys_;
}

void SessionRecord::stampKeys(std::uint64_t atNanos) {
  for (std::size_t i = keys_.size() - unstampedKeys_; i < keys_.size(); ++i) {
    keys_[i].atNanos = atNanos;
  }
  unstampedKeys_ = 0;
}

void SessionRecord::costChanged(CostChange change) {
  if (change.costNanos == 0 && !fastestFrom_) fastestFrom_ = change.atNanos;
  if (!costChanges_.empty() && costChanges_.back().atNanos == change.atNanos) {
    costChanges_.back() = change;
    return;
  }
  if (roomForOneMore()) costChanges_.push_back(change);
}

void SessionRecord::settleFastest(std::uint64_t nowNanos, std::uint64_t charges) {
  if (costChanges_.empty() || costChanges_.back().costNanos != 0) return;
  CostChange& fastest = costChanges_.back();
  const std::uint64_t elapsed = nowNanos > fastest.atNanos ? nowNanos - fastest.atNanos : 0;
  const std::uint64_t count = std::max<std::uint64_t>(charges, 1);
  fastest.costNanos = std::max((elapsed + count / 2) / count, quickestPassNanos);
}

void SessionRecord::jumped(ClockJump jump) {
  if (roomForOneMore()) jumps_.push_back(jump);
}

}  // namespace pluvaro
