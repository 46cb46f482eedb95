/*
 * Takes the start values from the record and hands its events to the cursor that answers the due
 * queries.
 */
#include "platform/shared/pacing/session_replay.hpp"

namespace pluvaro {

SessionReplay::SessionReplay(const SessionRecord& session, std::uint64_t endNanos)
    : startOfDayMicros_(session.startOfDayMicros()),
      startCostNanos_(session.startCostNanos()),
      endNanos_(endNanos),
      due_(session.events()) {}

}  // namespace pluvaro
