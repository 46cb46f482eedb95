/*
 * Keeps a lasting speed text and a timed message that covers it; shown() knows no time, so the
 * message stays until expire is called after its end.
 */
#include "platform/shared/pacing/status_line.hpp"

namespace pluvaro {

void StatusLine::tell(std::string message, std::uint64_t nowNanos, std::uint64_t forNanos) {
  message_ = std::move(message);
  messageEnds_ = nowNanos + forNanos;
}

bool StatusLine::expire(std::uint64_t nowNanos) {
  if (message_.empty() || nowNanos < messageEnds_) return false;
  message_.clear();
  return true;
}

HostStatus StatusLine::shown() const {
  return {"Pluvaro \xE2\x80\x94 " + (message_.empty() ? speed_ : message_), message_};
}

}  // namespace pluvaro
