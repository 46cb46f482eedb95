/*
 * Runs a script on virtual time: each timed operation advances the clock, then handles keys,
 * screenshots, film frames and the stop test at the new time. Clock jumps wait for service(),
 * which the raised attention flag asks for. attach() must come before the first advance, which
 * works through the link.
 */
#include "platform/sim/sim_host.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/shared/pacing/settings_notes.hpp"
#include "services/unwind.hpp"

namespace pluvaro {
namespace {

template <class Timed>
std::vector<Timed> sortedByTime(std::vector<Timed> items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Timed& a, const Timed& b) { return a.atNanos < b.atNanos; });
  return items;
}

// Saturating, so that a script without a reachable stop time cannot make the clock wrap.
std::uint64_t later(std::uint64_t now, std::uint64_t by) {
  // Compares before adding: with now 5 below the maximum, a by of 6 would wrap to 0 and gives the
  // maximum instead.
  return by > std::numeric_limits<std::uint64_t>::max() - now
             ? std::numeric_limits<std::uint64_t>::max()
             : now + by;
}

}  // namespace

SimHost::SimHost(SimScript script, ScreenTaker* taker, StopCheck* stop, PictureScale shotScale)
    : startOfDayMicros_(script.startOfDayMicros),
      costNanos_(script.costNanos),
      stopNanos_(script.stopNanos),
      graphics_(script.graphics),
      due_(std::move(script.events)),
      shots_(sortedByTime(std::move(script.shots))),
      taker_(taker),
      takerDueNanos_(taker != nullptr ? taker->nextDueNanos()
                                      : std::numeric_limits<std::uint64_t>::max()),
      stop_(stop),
      shotScale_(shotScale) {}

void SimHost::beforeTimedOperation() {
  if (const std::optional<std::uint64_t> cost = due_.costDue(nowNanos_)) costNanos_ = *cost;
  nowNanos_ = later(nowNanos_, costNanos_);
  link_->attention.store(true, std::memory_order_relaxed);

  for (const TimedKey& key : due_.keysDue(nowNanos_)) {
    link_->keys.push(key.key);  // a full queue drops the key, as the PC's does
  }
  while (shotsWritten_ < shots_.size() && shots_[shotsWritten_].atNanos <= nowNanos_) {
    const ScheduledShot& shot = shots_[shotsWritten_];
    // Counted before the write, so a shot that fails is not listed by shotsNotReached().
    ++shotsWritten_;
    if (const Result<void> written = writeShot(shot.file); !written) {
      throw ProgramEnd{1, "pluvaro-sim: " + written.error()};
    }
  }
  // One advance may pass several film moments; the same screen is then captured once for each.
  // capture() must move nextDueNanos() on, or the loop would not end.
  while (nowNanos_ >= takerDueNanos_) {
    taker_->capture(link_->screen, nowNanos_);
    takerDueNanos_ = taker_->nextDueNanos();
  }
  // Tested after the pictures, so one due exactly at the stop time is still taken.
  if (nowNanos_ >= stopNanos_) throw ProgramEnd{0, {}};
  if (stop_ != nullptr && ++advances_ % stopCheckAdvances == 0 && stop_->stopRequested()) {
    throw ProgramEnd{0, {}};
  }
}

void SimHost::service() {
  // Asked again at the new time, so a jump that reaches another jump's moment makes that one too.
  while (const std::optional<ClockJump> jump = due_.jumpDue(nowNanos_)) {
    nowNanos_ = later(nowNanos_, jump->byNanos);
  }
}

void SimHost::failureSkipped(ErrorCode code, const std::string& detail) {
  // A file failure with an empty detail leaves the place free for a later one.
  if (isFileFailure(code) && firstSkippedFileFailure_.empty()) firstSkippedFileFailure_ = detail;
}

}  // namespace pluvaro
