#include "platform/sim/sim_host.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "services/unwind.hpp"

namespace pluvaro {
namespace {

template <class Timed>
std::vector<Timed> sortedByTime(std::vector<Timed> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Timed& a, const Timed& b) { return a.atMicros < b.atMicros; });
  return items;
}

}  // namespace

SimHost::SimHost(SimScript script)
    : startOfDayMicros_(script.startOfDayMicros),
      costMicros_(script.costMicros),
      stopMicros_(script.stopMicros),
      graphics_(script.graphics),
      keys_(sortedByTime(std::move(script.keys))),
      shots_(sortedByTime(std::move(script.shots))) {}

void SimHost::beforeTimedOperation() {
  // Saturating, so that a script without a reachable stop time cannot make the clock wrap.
  nowMicros_ = costMicros_ > std::numeric_limits<std::uint64_t>::max() - nowMicros_
                   ? std::numeric_limits<std::uint64_t>::max()
                   : nowMicros_ + costMicros_;
  link_->attention.store(true, std::memory_order_relaxed);

  while (keysTyped_ < keys_.size() && keys_[keysTyped_].atMicros <= nowMicros_) {
    link_->keys.push(keys_[keysTyped_].key);  // a full queue drops the key, as the PC's does
    ++keysTyped_;
  }
  while (shotsWritten_ < shots_.size() && shots_[shotsWritten_].atMicros <= nowMicros_) {
    const ScheduledShot& shot = shots_[shotsWritten_];
    ++shotsWritten_;
    if (auto failure = writeShot(shot.file)) throw ProgramEnd{1, "pluvaro-sim: " + *failure};
  }
  if (nowMicros_ >= stopMicros_) throw ProgramEnd{0, {}};
}

}  // namespace pluvaro
