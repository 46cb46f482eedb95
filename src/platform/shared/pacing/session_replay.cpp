#include "platform/shared/pacing/session_replay.hpp"

#include <utility>

namespace pluvaro {

SessionReplay::SessionReplay(SessionRecord session, std::uint64_t endNanos)
    : session_(std::move(session)), endNanos_(endNanos), due_(session_.events()) {}

}  // namespace pluvaro
