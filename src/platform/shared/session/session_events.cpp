/*
 * Orders the three event lists independently by moment, with a stable sort because keys typed at
 * one moment must stay in the order typed.
 */
#include "platform/shared/session/session_events.hpp"

#include <algorithm>
#include <utility>

namespace pluvaro {
namespace {

template <class Timed>
void sortByTime(std::vector<Timed>& items) {
  std::stable_sort(items.begin(), items.end(),
                   [](const Timed& a, const Timed& b) { return a.atNanos < b.atNanos; });
}

}  // namespace

SessionEvents inTimeOrder(SessionEvents events) {
  sortByTime(events.keys);
  sortByTime(events.costChanges);
  sortByTime(events.jumps);
  return events;
}

}  // namespace pluvaro
