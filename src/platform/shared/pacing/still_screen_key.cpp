/*
 * Restarts a timer whenever the screen version changes and yields a single Space once the timer
 * has run out.
 */
#include "platform/shared/pacing/still_screen_key.hpp"

namespace pluvaro {

std::optional<KeyText> StillScreenKey::update(std::uint64_t screenVersion, std::uint64_t nowNanos) {
  if (typed_) return std::nullopt;
  const bool screenChanged = screenVersion != seenVersion_;
  seenVersion_ = screenVersion;
  // The first call just starts the timer, even if the version equals the initial seenVersion_.
  if (screenChanged || !lastChange_) {
    lastChange_ = nowNanos;
    return std::nullopt;
  }
  if (nowNanos - *lastChange_ < stillnessNanos) return std::nullopt;
  typed_ = true;
  return KeyText::character(' ');
}

}  // namespace pluvaro
